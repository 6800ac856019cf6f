// What the Preferences page decides about the look of the breeding and medical lists, as the row
// pages ask for it each time a list paints.
#pragma once

#include "controls/ReportList.h"

#include <optional>

namespace velmaro {

class ListLook {
public:
    // Grid lines are wanted on a list that has rows.
    virtual bool gridLinesOn() const = 0;
    // The colours of the row at a zero-based position, or nothing while row colours are off.
    virtual std::optional<RowColours> rowColours(int position) const = 0;

protected:
    ~ListLook() = default;
};

} // namespace velmaro
