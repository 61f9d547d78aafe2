// The tables of one deal in the order they were played, for undo and redo: the dealt table
// first, then one for each key that changed it. Undoing steps back along them; a new move
// after an undo drops the tables that were ahead.
#pragma once
#include <cstddef>
#include <vector>

namespace korvane::games::assist {

template <typename Table>
class UndoHistory {
 public:
  bool started() const { return !tables_.empty(); }
  void Start(const Table& dealt) {
    tables_.assign(1, dealt);
    at_ = 0;
  }
  // The table as the last key left it: kept when it differs from the current one.
  void Track(const Table& table) {
    if (!started()) return Start(table);
    if (table == tables_[at_]) return;
    tables_.resize(at_ + 1);
    tables_.push_back(table);
    ++at_;
  }
  // The table one step back (or forward), or nullptr when there is none.
  const Table* Undo() { return at_ == 0 ? nullptr : &tables_[--at_]; }
  const Table* Redo() { return at_ + 1 >= tables_.size() ? nullptr : &tables_[++at_]; }

  std::size_t steps_back() const { return at_; }
  std::size_t steps_ahead() const { return tables_.empty() ? 0 : tables_.size() - 1 - at_; }

 private:
  std::vector<Table> tables_;
  std::size_t at_ = 0;
};

}  // namespace korvane::games::assist
