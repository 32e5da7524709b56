#pragma once
// The sample game folder for tests, written once and shared: the build writes it beside the test
// programs (a program run outside the build writes its own once, into a temporary folder). Tests
// open it read-only; a test that changes game files works on a copy.
#include <filesystem>

// The shared folder (OlderUI: the one whose UI archive is of the older in-game style).
const std::filesystem::path& SampleGameFolder(bool OlderUI = false);
// Copies the shared folder's archives into Dir (created when missing), for a test that changes them.
void CopySampleGame(const std::filesystem::path& Dir, bool OlderUI = false);
