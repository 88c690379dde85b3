#pragma once
// The KeePass 1.x CSV reader: a header of five known columns, then one entry per record, all
// under one new group "Imported entries". A file is read with the exporter's backslash escapes
// or in standard CSV quoting, whichever fits it better. Records are imported as read; the closing
// message names those that were incomplete, too long or quoted out of place, and those the other
// quoting would read differently when the file is not wholly the exporter's.

#include <string>
#include <string_view>

#include "ImportResult.h"
#include "ImportSink.h"

namespace vlt::import {

ImportResult ImportKpCsv_ReadBytes(std::string_view bytes, ImportSink& sink);
ImportResult ImportKpCsv_ReadFile(const std::string& path, ImportSink& sink);

}  // namespace vlt::import
