#include "matrix/tmux_terminal.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "matrix/program_run.h"

namespace korvane::matrix {
namespace {

constexpr const char* kTmux = "/usr/bin/tmux";
constexpr const char* kScreen = "/usr/bin/screen";
constexpr const char* kPane = "matrix";
// The terminal tmux gives its panes; screen draws on it.
constexpr const char* kPaneTerm = "tmux-256color";

std::string UniqueName() {
  static std::atomic<int> counter{0};
  return "korvane-matrix-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
    out += ' ';
  }
  return out;
}

}  // namespace

TmuxTerminal::TmuxTerminal(const TerminalKind& kind, const TerminalPlace& place)
    : in_screen_(kind.host == Host::kScreenInTmux) {
  socket_ = UniqueName();
  screen_name_ = socket_;
  config_ = place.folder + "/tmux.conf";
  // Nothing of tmux's own may take a key or a line of the pane: no prefix, no status line; an
  // Esc goes on at once; a pane whose program ended stays to be read.
  WriteFile(config_,
            "set -g prefix None\n"
            "set -g prefix2 None\n"
            "unbind C-b\n"
            "set -g status off\n"
            "set -g escape-time 0\n"
            "set -g remain-on-exit on\n"
            "set -g default-shell /bin/sh\n"
            "set -g default-terminal " + std::string(kPaneTerm) + "\n");
  client_environment_ = {"PATH=/usr/bin:/bin", "HOME=" + place.home, "TMUX_TMPDIR=" + place.folder,
                         "LANG=C.UTF-8", "SHELL=/bin/sh"};
  if (in_screen_) {
    screen_dir_ = place.folder + "/screens";
    if (mkdir(screen_dir_.c_str(), 0700) != 0 || chmod(screen_dir_.c_str(), 0700) != 0)
      throw std::runtime_error("cannot make " + screen_dir_);
    WriteFile(place.folder + "/screenrc",
              "startup_message off\n"
              "term " + kind.term + "\n"
              "defutf8 on\n"
              "utf8 on\n"
              "hardstatus off\n"
              "autodetach off\n"
              "vbell off\n"
              "shell /bin/sh\n");
  }
  // The server in the foreground, a child of this process, so that it ends with it; clients
  // may talk to it once its socket is there.
  server_ = StartBackground({kTmux, "-u", "-D", "-L", socket_, "-f", config_}, client_environment_);
  if (server_ < 0) throw std::runtime_error("cannot start tmux");
  started_ = true;
  try {
    const std::string socket_path =
        place.folder + "/tmux-" + std::to_string(getuid()) + "/" + socket_;
    struct stat st {};
    for (int tries = 0; stat(socket_path.c_str(), &st) != 0; ++tries) {
      if (tries == 500) throw std::runtime_error("tmux made no socket at " + socket_path);
      timespec pause{0, 10 * 1000000L};
      nanosleep(&pause, nullptr);
    }
    Tmux({"new-session", "-d", "-s", kPane, "-x", std::to_string(place.columns), "-y",
          std::to_string(place.rows), PaneCommand(kind, place)});
  } catch (...) {
    EndBackground(server_);  // the destructor does not run for an object never made
    throw;
  }
}

TmuxTerminal::~TmuxTerminal() {
  if (!started_) return;
  if (in_screen_) Screen({"-S", screen_name_, "-X", "quit"});
  Tmux({"kill-server"}, /*must_work=*/false);
  EndBackground(server_);
}

std::string TmuxTerminal::PaneCommand(const TerminalKind& kind, const TerminalPlace& place) const {
  std::string command = "exec /usr/bin/env -i";
  for (const std::string& entry : place.shell_environment) command += " " + ShellQuoted(entry);
  if (in_screen_) {
    command += " " + ShellQuoted("TERM=" + std::string(kPaneTerm)) + " " +
               ShellQuoted("SCREENDIR=" + screen_dir_) + " " + kScreen + " -c " +
               ShellQuoted(place.folder + "/screenrc") + " -U -S " + ShellQuoted(screen_name_);
  } else {
    // The pane's own mark, as tmux sets it, so that the program knows where it runs.
    command += " \"TMUX=$TMUX\" " + ShellQuoted("TERM=" + kind.term) + " /bin/sh -i";
  }
  return command;
}

std::string TmuxTerminal::Tmux(const std::vector<std::string>& arguments, bool must_work) const {
  std::vector<std::string> argv = {kTmux, "-u", "-L", socket_, "-f", config_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ProgramResult result = RunProgram(argv, client_environment_);
  if (must_work && !result.ok())
    throw std::runtime_error("tmux " + arguments.front() + " failed: " + result.output);
  return result.output;
}

std::string TmuxTerminal::Screen(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {kScreen};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = client_environment_;
  env.push_back("SCREENDIR=" + screen_dir_);
  return RunProgram(argv, env).output;
}

void TmuxTerminal::Type(std::string_view bytes) {
  std::string typed;
  for (const char c : bytes) {
    typed += c;
    if (in_screen_ && c == '\x01') typed += 'a';  // screen's command key, sent on by "C-a a"
  }
  std::vector<std::string> arguments = {"send-keys", "-t", kPane, "-H"};
  std::istringstream hex(Hex(typed));
  for (std::string b; hex >> b;) arguments.push_back(b);
  Tmux(arguments);
}

void TmuxTerminal::Resize(int rows, int columns) {
  Tmux({"resize-window", "-t", kPane, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

TerminalScreen TmuxTerminal::Capture() {
  std::istringstream state(Tmux({"display-message", "-p", "-t", kPane,
                                 "#{pane_height} #{pane_width} #{cursor_flag} #{cursor_y} #{cursor_x}"}));
  int rows = 0, columns = 0, cursor_flag = 0, cursor_y = 0, cursor_x = 0;
  state >> rows >> columns >> cursor_flag >> cursor_y >> cursor_x;
  TerminalScreen screen =
      ParsePaneCapture(Tmux({"capture-pane", "-p", "-e", "-N", "-t", kPane}), rows, columns);
  screen.cursor_visible = cursor_flag != 0;
  screen.cursor_row = cursor_y + 1;
  screen.cursor_column = cursor_x + 1;
  return screen;
}

// tmux tells a client nothing of a pane's output, so the screen is looked at again after a
// short while.
void TmuxTerminal::Wait(Millis timeout) {
  const Millis step = std::min(timeout, Millis(20));
  timespec pause{0, long(step.count()) * 1000000L};
  nanosleep(&pause, nullptr);
}

}  // namespace korvane::matrix
