/*
 * Builds the character stat window with a detail page and a hyper stat page attached to it, all
 * from skin pictures and fixed label texts. Buttons open and close the pages, and each hyper stat
 * row's button moves one point from the points label into that row's value. A draggable thumb
 * scrolls the hyper stat rows, whose pictures, buttons and value labels move and show together.
 * The drag handlers share a TStatState that every CreateStatForm call makes anew, and each call
 * also re-applies the build-time visibility rule to the rows.
 */
#include "gui/UIWindow4Stat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "core/Global.h"
#include "gui/UIWindowParts.h"

using namespace uiparts;

namespace {

const std::string M = kStatMainPath;
const std::string D = kStatDetailPath;
const std::string H = kHyperStatPath;
const std::string kClose = "StatFormClose";
const std::string kThumb = "HyperStatVScr/thumb0";
const std::string kPoints = "HyperStatPoint";

// A row is shown while its picture's top lies in the list's band. Building (and re-opening) keeps
// the band's edges, a scroll step leaves them out.
constexpr int kBandTop = 30, kBandBottom = 250;
constexpr int kThumbTop = 53, kThumbBottom = 216;

// The handlers' state; every build or re-open makes a new one.
struct TStatState {
  std::array<TAImage*, kHyperStatRows> HyperImages{};
  TAImage* Thumb = nullptr;
  bool OnDrag = false;
};

std::string HyperValueKey(int N) { return "HyperValue" + std::to_string(N); }
std::string HyperButtonKey(int N) { return "HyperButton" + std::to_string(N); }

struct TLabelRow {
  const char* Key;
  const char* Text;
  int X, Y, Kind;
};

constexpr TLabelRow kMainLabels[] = {
    {"Stat/Name", "SuperGM", 75, 30, 0},
    {"Stat/Class", "SuperGM", 75, 48, 0},
    {"Stat/Guild", "Ravers", 75, 66, 0},
    {"Stat/Fame", "123500", 75, 84, 0},
    {"Stat/Damage", "17920099~25000000", 75, 102, 0},
    {"Stat/HP", "19999/19999", 75, 120, 0},
    {"Stat/MP", "29999/29999", 75, 138, 0},
    {"Stat/AbilityPoint", "999", 70, 180, 0},
    {"Stat/Str", "22417", 75, 207, 0},
    {"Stat/Dex", "16885", 75, 225, 0},
    {"Stat/Int", "3325", 75, 243, 0},
    {"Stat/Luk", "9123", 75, 261, 0},
};

constexpr TLabelRow kDetailLabels[] = {
    {"detailStat/Damage", "226845", 76, 42, 0},
    {"detail/DamageBonus", "69%", 76, 60, 1},
    {"detail/BossDamage", "54%", 170, 60, 0},
    {"detail/FinalDamage", "88%", 76, 78, 0},
    {"detail/IgnoreDefence", "99%", 170, 78, 1},
    {"detail/CriticalRate", "66%", 76, 96, 0},
    {"detail/CritDamage", "55.00%", 76, 114, 0},
    {"detail/StatusResistance", "76", 76, 132, 0},
    {"detail/KnockbackResistance", "4%", 170, 132, 0},
    {"detail/Defence", "36871", 76, 150, 0},
    {"detail/Speed", "105%", 76, 168, 0},
    {"detail/Jump", "107%", 170, 168, 0},
    {"metierLine0", "Item Drop Rate +20%", 23, 227, 2},
    {"metierLine1", "STR +10, DEX +10", 23, 245, 2},
    {"metierline2", "Quils obtained +999%", 23, 264, 2},
    {"detail/HonorExp", "8371", 76, 287, 0},
};

void CreateLabels(const auto& Rows) {
  for (const TLabelRow& l : Rows) CreateUILabel(l.Key, l.Text, l.X, l.Y, l.Kind);
}

// The whole decimal number a label shows; none for any other text.
std::optional<int> LabelNumber(const TALabel* Label) {
  if (!Label) return std::nullopt;
  const std::string& text = Label->Text();
  int value = 0;
  // For example, "12" gives 12, while "12%", "" and a number past int's range give none.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Raises hyper stat N by one point while a point is left to spend: the page never shows fewer
// than 0 points, nor more than it started with.
void RaiseHyperStat(int N) {
  TALabel* value = Label(HyperValueKey(N));
  TALabel* points = Label(kPoints);
  const std::optional<int> v = LabelNumber(value), p = LabelNumber(points);
  // With points at "0" a click changes nothing. For example, value "3" and points "5" become "4"
  // and "4".
  if (!v || !p || *p <= 0) return;
  value->SetText(std::to_string(*v + 1));
  points->SetText(std::to_string(*p - 1));
}

// Row N's button and value follow its picture's visibility.
void FollowRow(int N, const TAImage* Row) {
  if (TAButton* b = Button(HyperButtonKey(N))) b->SetVisible(Row->Visible());
  if (TALabel* l = Label(HyperValueKey(N))) l->SetVisible(Row->Visible());
}

// The build-time rule: rows above or below the band are hidden, its edges count as inside.
void ApplyBandRule(const TStatState& State) {
  for (int n = 0; n < kHyperStatRows; ++n) {
    TAImage* row = State.HyperImages[n];
    if (!row) continue;
    // A row whose Top is exactly 30 or 250 is shown here but hidden after any scroll step.
    row->SetVisible(row->Top() >= kBandTop && row->Top() <= kBandBottom);
    FollowRow(n, row);
  }
}

// The thumb follows the mouse (Y in display units) inside its track, and the list scrolls with it.
void ScrollStep(TStatState& State, int Y) {
  const TAForm* page = Window(H + "backgrnd");
  if (!page || !State.Thumb) return;
  TAImage* thumb = State.Thumb;
  // The mouse Y, less the page's Top shifted as written and 10 more, is clamped so the thumb stays
  // between 53 and 216.
  const int top = std::clamp(Y - (page->Top() - 1000) - 10, kThumbTop, kThumbBottom);
  thumb->SetBounds(thumb->Left(), top, thumb->Width(), thumb->Height());
  // Rows scrolled: Top 53 gives trunc(41.34) / 18 = 2, and Top 216 gives 168 / 18 = 9. The Top
  // read back is the clamped one.
  const int r = static_cast<int>(std::trunc(thumb->Top() * 0.78)) / 18;
  for (int n = 0; n < kHyperStatRows; ++n) {
    TAImage* row = State.HyperImages[n];
    if (!row) continue;
    // Rows scrolled out of the band are hidden, so their place is stored as computed.
    const int rowTop = 18 * n + 80 - 18 * r;
    row->SetBounds(row->Left(), rowTop, row->Width(), row->Height());
    // At r = 2 row n sits at 18n + 44, so rows 0 to 11 lie strictly inside the band and row 12, at
    // 260, is hidden. At r = 9 the rows shown start at row 7.
    row->SetVisible(rowTop > kBandTop && rowTop < kBandBottom);
    if (TAButton* b = Button(HyperButtonKey(n))) b->SetBounds(b->Left(), rowTop - 1, b->Width(), b->Height());
    if (TALabel* l = Label(HyperValueKey(n))) l->SetBounds(l->Left(), rowTop - 2, l->Width(), l->Height());
    FollowRow(n, row);
  }
}

void BuildMainPage() {
  CreateUIButtonAs(kClose, "UI.xq/Basic.img/BtClose3", 190, 7);
  CreateUIImage(M + "backgrnd2", 0, 0);
  CreateUIImage(M + "backgrnd3", 0, 0);
  CreateUIButton(M + "BtAuto", 0, 0);
  CreateLabels(kMainLabels);
  CreateUIButton(M + "BtDetailOpen", 0, 0);
  CreateUIButton(M + "BtHyperStatOpen", 0, 0);
}

void BuildDetailPage() {
  // The detail page hangs 212 to the right of the main window.
  CreateAttachForm(D + "backgrnd", M + "backgrnd", 212, 0, false);
  for (const char* piece : {"backgrnd2", "backgrnd3", "abilityTitle/rare/0", "backgrnd4", "metierLine/activated/0",
                            "metierLine/activated/1", "metierLine/activated/2"})
    CreateUIImage(D + piece, 0, 0);
  CreateLabels(kDetailLabels);
  CreateUIButton(D + "BtAbility", 0, 0);
  CreateUIButton(D + "BtHpUp", 0, 0);
}

void BuildHyperStatPage() {
  // The hyper stat page hangs 188 to the left of the main window.
  CreateAttachForm(H + "backgrnd", M + "backgrnd", -188, 0, false);
  CreateUIImage(H + "backgrnd2", 0, 0);
  CreateUIImage(H + "backgrnd3", 0, 0);
  for (int n = 0; n < kHyperStatRows; ++n) {
    // Rows are built 18 apart from y 43; a scroll step later lays them out from 80 - 18r instead.
    CreateUIImage(H + HyperStatRowKey(n), 15, 43 + 18 * n);
    CreateUILabel(HyperValueKey(n), "0", 130, 42 + 18 * n, 0);
    CreateUIButtonAs(HyperButtonKey(n), H + "BtLVup", 147, 43 + 18 * n);
    // The Tag carries the row number, so one handler serves every row's button.
    if (TAButton* b = Button(HyperButtonKey(n))) b->Tag = n;
  }
  const std::string scroll = "UI.xq/Basic.img/VScr9/enabled/";
  CreateUIImageAs("HyperStatVScr", scroll + "base", 163, 42, 1.0f, 17.7f);
  CreateUIImageAs("HyperStatVScr/prev0", scroll + "prev0", 163, 42);
  CreateUIImageAs("HyperStatVScr/next0", scroll + "next0", 163, 242);
  // The thumb starts at kThumbTop, the top of its track.
  CreateUIImageAs(kThumb, scroll + "thumb0", 163, 53);
  if (TAImage* thumb = Image(kThumb)) thumb->SetBounds(thumb->Left(), thumb->Top(), 11, 26);
  CreateUIButton(H + "BtReduce", 0, 0);
  CreateUIButton(H + "BtReset", 0, 0);
  CreateUILabel(kPoints, std::to_string(kHyperStatPoints), 156, 266, 0);
}

void WireHandlers(const std::shared_ptr<TStatState>& State) {
  // The close button hides the main window and both pages at once.
  OnMouseDown(Button(kClose), [] {
    SetVisible(M + "backgrnd", false);
    SetVisible(D + "backgrnd", false);
    SetVisible(H + "backgrnd", false);
  });
  OnMouseDown(Button(M + "BtDetailOpen"), [] { ToggleVisible(D + "backgrnd"); });
  OnMouseDown(Button(M + "BtHyperStatOpen"), [] { ToggleVisible(H + "backgrnd"); });
  OnMouseDown(Button(D + "BtHpUp"), [] { SetVisible(D + "backgrnd", false); });
  OnMouseDown(Button(H + "BtReduce"), [] { SetVisible(H + "backgrnd", false); });
  for (int n = 0; n < kHyperStatRows; ++n)
    if (TAButton* b = Button(HyperButtonKey(n)))
      b->OnMouseDown = [](TAControl* Sender, TMouseButton, TShiftState, int, int) { RaiseHyperStat(Sender->Tag); };
  // The three thumb handlers share State and its row images read at this build, so a drag scrolls
  // only the rows found then.
  if (TAImage* thumb = State->Thumb) {
    thumb->OnMouseDown = [State](TAControl*, TMouseButton, TShiftState, int, int) { State->OnDrag = true; };
    thumb->OnMouseUp = [State](TAControl*, TMouseButton, TShiftState, int, int) { State->OnDrag = false; };
    thumb->OnMouseMove = [State](TAControl*, TShiftState, int, int Y) {
      if (State->OnDrag) ScrollStep(*State, Y);
    };
  }
}

}  // namespace

// For example, N 3 gives "statList/80000403".
std::string HyperStatRowKey(int N) { return "statList/800004" + IntToStrZeroPad(N, 2); }

void CreateStatForm() {
  if (!UIEngine) return;
  // Read before CreateUIForm registers the main window.
  const bool reopen = Window(M + "backgrnd") != nullptr;
  CreateUIForm(M + "backgrnd", 417, 200);
  if (reopen) {
    // Everything exists: only the pages close again.
    SetVisible(D + "backgrnd", false);
    SetVisible(H + "backgrnd", false);
  } else {
    BuildMainPage();
    BuildDetailPage();
    BuildHyperStatPage();
  }
  // A fresh state re-wires the thumb with OnDrag false and with the rows found now. On a re-open
  // the rows keep their scrolled places, and only the band rule is applied again, edges included.
  auto state = std::make_shared<TStatState>();
  for (int n = 0; n < kHyperStatRows; ++n) state->HyperImages[n] = Image(H + HyperStatRowKey(n));
  state->Thumb = Image(kThumb);
  ApplyBandRule(*state);
  WireHandlers(state);
}
