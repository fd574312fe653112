#pragma once
#include <stdexcept>
#include <string>
#include <utility>

// A file of the game could not be used. what() is the line the player reads,
// exactly as the reader or loader put it; the caller prints it or says why
// it goes on without the file.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs load and returns what it returns. The readers throw their fixed
// messages as C strings and the ones naming a file as std::string; both come
// out of here as a LoadError with the same text, so each program catches one
// type where it loads. Any other exception passes unchanged.
template <typename Load>
decltype(auto) asLoadError(Load&& load)
{
    try {
        return std::forward<Load>(load)();
    } catch (const char* message) {
        throw LoadError(message);
    } catch (const std::string& message) {
        throw LoadError(message);
    }
}
