#pragma once
// Records of one kind that the closing message tells the user about: how many there were and
// the lines the first few start on, so that the user can look at those entries.

#include <cstddef>
#include <string>
#include <string_view>

namespace vlt::import {

class RecordLines {
  public:
    // A record on the lines first to last, named as "6-1006" when it spans several.
    void add(std::size_t first, std::size_t last);
    void add(std::size_t line) { add(line, line); }
    bool empty() const { return count_ == 0; }

    // "2 records were incomplete (lines 4, 9): their missing fields were left empty" from
    // one = "record was incomplete", many = "records were incomplete" and the tails after the
    // colon for one record and for several; more than five records end the lines in "...".
    std::u16string note(std::u16string_view one, std::u16string_view many,
                        std::u16string_view tailOne, std::u16string_view tailMany) const;

  private:
    std::size_t count_ = 0;
    std::u16string lines_;  // of the first few
    bool severalLines_ = false;
};

}  // namespace vlt::import
