#pragma once
#include <string>
#include <vector>

// One option as --help shows it: its name, the name of its value (empty when
// it takes none) and one German line on what it does.
struct OptionHelp {
    std::string option;
    std::string value;
    std::string text;
};

// What a program prints for --help: its usage line, an empty line, then one
// line per option with the texts lined up in one column. Texts are Latin-1,
// one byte a character, as every console line of the game and the server.
std::string optionHelpText(const std::string& usage, const std::vector<OptionHelp>& options);
