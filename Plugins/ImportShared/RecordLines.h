#pragma once
// Records of one kind that the closing message tells the user about: how many there were and
// the lines the first few start on, so that the user can look at those entries.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vlt::import {

class RecordLines {
  public:
    void add(std::size_t line);
    bool empty() const { return count_ == 0; }

    // "2 records were incomplete (lines 4, 9): their missing fields were left empty" from
    // one = "record was incomplete", many = "records were incomplete" and the tails after the
    // colon for one record and for several; more than five records end the lines in "...".
    std::u16string note(std::u16string_view one, std::u16string_view many,
                        std::u16string_view tailOne, std::u16string_view tailMany) const;

  private:
    std::size_t count_ = 0;
    std::vector<std::size_t> lines_;
};

}  // namespace vlt::import
