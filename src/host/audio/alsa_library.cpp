/*
 * Binds the ALSA functions at run time through dlopen and dlsym, so the program can start on a
 * machine without the library. Load fills one static table, and LoadAlsaLibrary runs it once and
 * hands out the result.
 */
#include "host/audio/alsa_library.h"

#include <dlfcn.h>

#include <mutex>

namespace korvane::platform {
namespace {

template <class Function>
bool Find(void* library, const char* name, Function& out) {
  // The cast takes its type from the table's field; the compiler cannot check that the name given
  // matches it.
  out = reinterpret_cast<Function>(dlsym(library, name));
  return out != nullptr;
}

const AlsaLibrary* Load() {
  // Never closed: the sink's thread and ALSA's own state may outlive any one sink.
  void* so = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!so) return nullptr;
  static AlsaLibrary alsa;
  // The chain stops at the first function not found and leaves the later fields null, so a partly
  // filled table is not handed out.
  const bool found =
      Find(so, "snd_lib_error_set_handler", alsa.lib_error_set_handler) &&
      Find(so, "snd_pcm_open", alsa.pcm_open) && Find(so, "snd_pcm_close", alsa.pcm_close) &&
      Find(so, "snd_pcm_set_params", alsa.pcm_set_params) &&
      Find(so, "snd_pcm_get_params", alsa.pcm_get_params) &&
      Find(so, "snd_pcm_sw_params_sizeof", alsa.pcm_sw_params_sizeof) &&
      Find(so, "snd_pcm_sw_params_current", alsa.pcm_sw_params_current) &&
      Find(so, "snd_pcm_sw_params_set_start_threshold", alsa.pcm_sw_params_set_start_threshold) &&
      Find(so, "snd_pcm_sw_params", alsa.pcm_sw_params) &&
      Find(so, "snd_pcm_writei", alsa.pcm_writei) && Find(so, "snd_pcm_wait", alsa.pcm_wait) &&
      Find(so, "snd_pcm_recover", alsa.pcm_recover) && Find(so, "snd_pcm_avail", alsa.pcm_avail) &&
      Find(so, "snd_pcm_delay", alsa.pcm_delay) && Find(so, "snd_pcm_drop", alsa.pcm_drop) &&
      Find(so, "snd_pcm_prepare", alsa.pcm_prepare);
  return found ? &alsa : nullptr;
}

}  // namespace

const AlsaLibrary* LoadAlsaLibrary() {
  static std::once_flag once;
  static const AlsaLibrary* library = nullptr;
  // Threads that arrive during the first load wait for it. A failure is kept as well: later calls
  // get nullptr without another try.
  std::call_once(once, [] { library = Load(); });
  return library;
}

}  // namespace korvane::platform
