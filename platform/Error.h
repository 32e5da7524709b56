#pragma once
// The project's one exception type. Fixed messages of the archive reader, the sound start-up and the
// other failure points are thrown as BrackenmoorError.
#include <stdexcept>
#include <string>

class BrackenmoorError : public std::runtime_error {
public:
  explicit BrackenmoorError(const std::string& message) : std::runtime_error(message) {}
};
