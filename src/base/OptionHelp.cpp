/*
 * Builds the --help text in two passes: the first finds the widest option, the second pads each
 * row to it.
 */
#include "base/OptionHelp.h"
#include <algorithm>

namespace {

std::string optionWithValue(const OptionHelp& row)
{
    return row.value.empty() ? row.option : row.option + " " + row.value;
}

}  // namespace

std::string optionHelpText(const std::string& usage, const std::vector<OptionHelp>& options)
{
    size_t widest = 0;
    for (const OptionHelp& row : options)
        widest = std::max(widest, optionWithValue(row).size());
    std::string text = usage + "\n\n";
    for (const OptionHelp& row : options) {
        const std::string left = optionWithValue(row);
        // widest covers every row, so the subtraction cannot wrap.
        text += "  " + left + std::string(widest - left.size() + 2, ' ') + row.text + "\n";
    }
    return text;
}
