/*
 * Builds and shows the mob information panels. MobInfoLines reads one mob kind's image: its name
 * from the String archive, then the captioned values of its "info" node. Paint lays one panel per
 * id in MobImageIDs side by side in one texture, drawing them through TargetEvent. ReDrawTarget
 * only sets a shared dirty flag and makes sure one TMobInfoPanel sprite exists. That sprite
 * repaints in its step when the flag is set, and draws the texture while ShowMobInfo is on.
 * FinalizeMobInfo frees the texture and empties the tables.
 */
#include "world/MobInfo.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Texture.h"
#include "world/Mob2.h"
#include "world/TolloMap.h"

std::map<std::string, std::string> MobInfoLabels;
std::map<std::string, std::string> MobCategoryNames;
TTexture MobInfoTexture{};

namespace {

// Panel i starts at x = i × 160 and has a 140 wide background from x + 67. The texture is capped
// at 4096 pixels wide.
constexpr std::int32_t kPanelStride = 160;
constexpr std::int32_t kPanelLeft = 67;
constexpr std::int32_t kPanelWidth = 140;
constexpr std::int32_t kPanelHeight = 250;
constexpr std::int32_t kLineHeight = 16;
constexpr std::int32_t kMaxTargetWidth = 4096;

// A panel holds its lines with a margin below the last; short panels keep the usual height.
std::int32_t PanelHeight(std::size_t LineCount) {
  // For example, 16 lines give 16 × 16 + 6 = 262, which is taller than the usual 250. 10 lines
  // give 166, so the panel stays at 250.
  return std::max(kPanelHeight, kLineHeight * static_cast<std::int32_t>(LineCount) + 6);
}

std::string Lower(std::string Text) {
  for (char& c : Text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

// The caption of an info key (node names ignore letter case); none for a key without one.
const std::string* CaptionOf(const std::string& Name) {
  const std::string key = Lower(Name);
  // This is a linear scan of the table, so "maxhp" and "MAXHP" both find the "maxHP" caption.
  for (const auto& [label, caption] : MobInfoLabels)
    if (Lower(label) == key) return &caption;
  return nullptr;
}

// The mob's image root in Mob, else Mob001, else Mob2; no link is followed.
TXQIMGEntry* MobRoot(const std::string& ID) {
  // Archives that are not loaded are skipped. The first archive that holds the .img file wins.
  for (TXQArchive* archive : {MobArchive.get(), Mob001Archive.get(), Mob2Archive.get()}) {
    if (!archive) continue;
    if (TXQIMGFile* file = archive->GetImgFile(ID + ".img")) return file->Root();
  }
  return nullptr;
}

std::string MobName(const std::string& ID) {
  try {
    const TXQIMGEntry* name = GetImgEntry("String.xq/Mob.img/" + NormalizeIntText(ID) + "/name", false);
    return name ? name->AsString() : std::string();
  } catch (const BrackenmoorError&) {
    return std::string();  // an id that is no number has no name
  }
}

}  // namespace

void TMobInfo::Create() {
  // A table that is already filled means Create has run, so nothing is rebuilt. FinalizeMobInfo
  // empties the tables, so the next call builds them again.
  if (!MobInfoLabels.empty()) return;
  MobInfoLabels = {
      {"level", "等級: "},
      {"exp", "經驗值: "},
      {"maxMP", "MP: "},
      {"maxHP", "HP: "},
      {"speed", "速度: "},
      {"acc", "命中率: "},
      {"pushed", "KB: "},
      {"category", "分類: "},
      {"eva", "迴避率: "},
      {"elemAttr", "屬性: "},
      {"MADamage", "魔法攻擊: "},
      {"MDDamage", "魔法防禦: "},
      {"PADamage", "物理攻擊: "},
      {"PDDamage", "物理防禦: "},
      {"PDRate", "物理減傷: "},
      {"MDRate", "魔法減傷: "},
      {"boss", "Boss"},
      {"firstAttack", "主動攻擊"},
      {"charismaEXP", "領導經驗: "},
      {"hpRecovery", "每10秒HP回復: "},
      {"mpRecovery", "每10秒MP回復: "},
  };
  MobCategoryNames = {{"1", "動物型"}, {"2", "植物型"}, {"3", "魚類型"}, {"4", "爬蟲類型"},
                      {"5", "精靈型"}, {"6", "惡魔型"}, {"7", "不死型"}, {"8", "無機物型"}};
}

std::string DecodeAttributes(const std::string& Text) {
  static const std::map<char, std::string> attributes = {{'D', "暗"}, {'F', "火"},   {'H', "聖"}, {'I', "冰"},
                                                         {'L', "雷"}, {'P', "物理"}, {'S', "毒"}};
  static const std::map<char, std::string> resists = {{'1', "免疫"}, {'2', "抵抗"}, {'3', "弱點"}};
  std::string result;
  for (std::size_t i = 0; i + 1 < Text.size(); i += 2) {
    if (i > 0) result += "、";
    if (const auto a = attributes.find(Text[i]); a != attributes.end()) result += a->second;
    if (const auto r = resists.find(Text[i + 1]); r != resists.end()) result += r->second;
  }
  return result;
}

std::vector<std::string> MobInfoLines(const std::string& ID) {
  // Without a mob image or an "info" node, the panel has only these two lines.
  std::vector<std::string> lines = {"ID: " + ID, "名稱: " + MobName(ID)};
  const TXQIMGEntry* root = MobRoot(ID);
  const TXQIMGEntry* info = root ? root->GetChild("info") : nullptr;
  if (!info) return lines;
  for (const auto& child : info->Children()) {
    const std::string* caption = CaptionOf(child->Name());
    if (!caption) continue;
    const std::string key = Lower(child->Name());
    std::string value;
    // A category number without a word is shown as the raw number.
    if (key == "category") {
      const std::string raw = child->AsString();
      const auto word = MobCategoryNames.find(raw);
      value = word == MobCategoryNames.end() ? raw : word->second;
    } else if (key == "elemattr") {
      value = DecodeAttributes(child->AsString());
    } else if (key != "boss" && key != "firstattack") {
      value = child->AsString();
    }
    const std::string suffix = key == "pdrate" || key == "mdrate" ? "%" : "";
    lines.push_back(*caption + value + suffix);
  }
  return lines;
}

void TMobInfo::TargetEvent() {
  gfx::Canvas* canvas = GameCanvas.Handle();
  if (!canvas) return;
  // MobInfoLines is read again here. Paint reads it first to size the texture, so both passes see
  // the same lines.
  for (std::size_t i = 0; i < MobImageIDs.size(); ++i) {
    const float left = static_cast<float>(static_cast<std::int32_t>(i) * kPanelStride);
    const std::vector<std::string> lines = MobInfoLines(MobImageIDs[i]);
    canvas->FillRect(gfx::RectF{left + kPanelLeft, 8, kPanelWidth, static_cast<float>(PanelHeight(lines.size()))},
                     0xC8000000u);
    // Without a text renderer, only the dark backgrounds are painted.
    if (!GameTextRenderer) continue;
    for (std::size_t l = 0; l < lines.size(); ++l)
      GameTextRenderer->Draw(lines[l], left + 70, static_cast<float>(10 + kLineHeight * static_cast<std::int32_t>(l)),
                             gfx::SameColors(0xFFFFFFFFu), 1.0f);
  }
}

namespace {
bool MobInfoDirty = false;
}  // namespace

void TMobInfo::ReDrawTarget() {
  // The flag is set even while the display is off. An existing panel then repaints in its next
  // step, and Paint frees the texture.
  MobInfoDirty = true;
  // The panel joins the scene the first time the panels are to show.
  if (!SpriteEngine || !ShowMobInfo) return;
  // Only the engine's top-level sprites are searched, so a panel that is dying does not count and
  // a new one is made.
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
    if (auto* panel = dynamic_cast<TMobInfoPanel*>(SpriteEngine->Items(i)); panel && !panel->IsDead()) return;
  auto* panel = NewSprite<TMobInfoPanel>(SpriteEngine.get());
  panel->Tag = 1;
  // The largest Z draws the panel after every other sprite.
  panel->SetZ(std::numeric_limits<std::int32_t>::max());
}

void TMobInfo::Paint() {
  // The flag is cleared first, so this paint answers every request made up to now.
  MobInfoDirty = false;
  if (!ShowMobInfo || MobImageIDs.empty() || !GameCanvas.Handle()) {
    if (MobInfoTexture) gfx::DestroyTexture(MobInfoTexture);
    MobInfoTexture = {};
    return;
  }
  Create();
  const std::int32_t count = static_cast<std::int32_t>(MobImageIDs.size());
  // Three mob kinds give 2 × 160 + 67 + 140 = 527. From 25 kinds on, the width reaches the cap.
  const std::int32_t width = std::min(kMaxTargetWidth, (count - 1) * kPanelStride + kPanelLeft + kPanelWidth);
  // As tall as the tallest panel, so that no line is cut off.
  std::int32_t height = kPanelHeight;
  for (const std::string& id : MobImageIDs) height = std::max(height, PanelHeight(MobInfoLines(id).size()));
  // The extra 8 matches the panels' top margin at y = 8.
  GameCanvas.RenderToTexture(MobInfoTexture, width, height + 8, [] { TargetEvent(); });
}

TMobInfoPanel::TMobInfoPanel(TSprite* AParent) : TSprite(AParent) {}

void TMobInfoPanel::DoMove(float) {
  if (MobInfoDirty) TMobInfo::Paint();
}

void TMobInfoPanel::Draw() {
  TSpriteEngine* e = Engine();
  if (!e || !ShowMobInfo || !MobInfoTexture) return;
  // The texture is drawn at the view's top left, unaffected by the engine's scroll.
  e->Canvas.Draw(MobInfoTexture, 0, 0, 1);
  NoteDrawn();
}

void FinalizeMobInfo() {
  if (MobInfoTexture) gfx::DestroyTexture(MobInfoTexture);
  MobInfoTexture = {};
  MobInfoLabels.clear();
  MobCategoryNames.clear();
  MobInfoDirty = false;
}
