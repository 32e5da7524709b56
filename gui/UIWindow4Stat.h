#pragma once
// The character statistics window: a main page of fixed values, a detail page that opens to its
// right and a hyper-stat page that opens to its left, with a scrolled list of 19 hyper stats raised
// by their buttons while points remain.
#include <string>

inline constexpr const char* kStatMainPath = "UI.xq/UIWindow4.img/Stat/main/";
inline constexpr const char* kStatDetailPath = "UI.xq/UIWindow4.img/Stat/detail/";
inline constexpr const char* kHyperStatPath = "UI.xq/UIWindow4.img/HyperStat/Window/";
inline constexpr int kHyperStatRows = 19;
// The points the hyper-stat page starts with; raising a stat spends one.
inline constexpr int kHyperStatPoints = 99;

// Builds the window the first time; later calls show it again with both pages hidden and the values
// as they were left. Nothing at all when the main page's skin is missing.
void CreateStatForm();

// The node of hyper-stat row N's picture below kHyperStatPath ("statList/80000400" for row 0).
std::string HyperStatRowKey(int N);
