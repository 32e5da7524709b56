/*
 * Builds and drives the map's NPC sprites. Create walks the map's "life" node and hands each "n"
 * entry to Drop. Drop dumps the NPC's pictures, and those of the id its "info/link" names, into
 * the map caches; it then collects the actions, sets the NPC on the foothold below its spot, reads
 * name, function and lines from the String archive, and renders the label texture. DoMove steps
 * through the current action's frames and sometimes switches action. DoDraw draws the sprite, the
 * label, the rotating chat line and the optional id box.
 */
#include "world/Npc.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextRenderer.h"
#include "world/ChatBalloon.h"
#include "world/Footholds.h"
#include "world/MapFrames.h"
#include "world/TolloMap.h"
#include "world/TolloTV.h"

bool NpcLabelsDirty = false;
std::int32_t NpcFontSize = 12;
std::vector<std::string> DroppedNpcIDs;

void ResetNpc() {
  NpcLabelsDirty = false;
  NpcFontSize = 12;
  DroppedNpcIDs.clear();
}

namespace {

std::int32_t RoundInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

void SetLabelFont() {
  if (GameTextRenderer)
    GameTextRenderer->SetFont(KoreanData ? "Tahoma" : "Arial", static_cast<float>(NpcFontSize),
                              gfx::TextRenderer::kRegularWeight, gfx::TextRenderer::kNormalWidth);
}

// The rounded right edge of the text's pixels in the current font.
std::int32_t TextRightEdge(const std::string& Text) {
  return GameTextRenderer ? RoundInt(GameTextRenderer->Bounds(Text).Right()) : 0;
}

// The id read as a number and written back ("0012" gives "12"); empty when it is no number.
std::string NumberText(const std::string& ID) {
  try {
    return NormalizeIntText(ID);
  } catch (const BrackenmoorError&) {
    return {};
  }
}

TPoint OriginOf(const TXQIMGEntry* Frame) {
  if (Frame)
    if (const TXQIMGEntry* o = Frame->Get("origin")) return o->AsVector();
  return {0, 0};
}

void FillRect(TSpriteEngine& Engine, float X, float Y, float W, float H, std::uint32_t Colour) {
  if (gfx::Canvas* canvas = Engine.Canvas.Handle()) canvas->FillRect({X, Y, W, H}, Colour, gfx::kBlendNormal);
}

// Only entries whose "type" is "n" become NPCs. "cy" is the height from which Drop searches for
// the foothold below.
void DropLifeEntry(const TXQIMGEntry& E) {
  if (E.Get("type", "") != "n") return;
  TNpc::Drop(E.Get("id", ""), E.Get("x", 0), E.Get("cy", 0), E.Get("f", 0));
}

}  // namespace

TNpc::TNpc(TSprite* AParent) : TSpriteEx(AParent) {}

TNpc::~TNpc() {
  if (TargetTexture) gfx::DestroyTexture(TargetTexture);
}

void TNpc::Create() {
  if (!MapRoot) return;
  const TXQIMGEntry* life = MapRoot->GetChild("life");
  if (!life) return;
  // A life child is either an entry itself, recognised by its "type" child, or a group holding
  // entries one level down.
  for (const auto& child : life->Children()) {
    if (child->GetChild("type")) {
      DropLifeEntry(*child);
    } else {
      for (const auto& entry : child->Children()) DropLifeEntry(*entry);
    }
  }
}

TNpc* TNpc::Drop(const std::string& ID, std::int32_t PosX, std::int32_t PosY, std::int32_t Flip) {
  if (!SpriteEngine) return nullptr;
  if (ID == "9300018" || ID == "9010088") return nullptr;
  const std::string number = NumberText(ID);
  if (number.empty() || !HasImgEntry("String/Npc.img/" + number)) return nullptr;

  Randomize();

  TXQIMGEntry* own = GetImgEntry("Npc.xq/" + ID + ".img/", false);
  if (!own) return nullptr;
  DumpData(own, MapImageEntries, MapTextures, ceNone, 0);
  // A linked id supplies the pictures and lines, while LocalID, the name and the function stay
  // those of ID.
  std::string spriteID = ID;
  if (const TXQIMGEntry* link = GetImgEntry("Npc.xq/" + ID + ".img/info/link", false)) {
    spriteID = link->AsString();
    if (TXQIMGEntry* linked = GetImgEntry("Npc.xq/" + spriteID + ".img/", false))
      DumpData(linked, MapImageEntries, MapTextures, ceNone, 0);
  }

  const TXQIMGEntry* root = GetImgEntry("Npc.xq/" + spriteID + ".img/", false);
  std::vector<std::string> actions;
  if (root)
    for (const auto& child : root->Children()) {
      const std::string& name = child->Name();
      // Actions are the children that have a frame "0", leaving out "info" and any name starting
      // with "condition". With no actions, no NPC is made.
      if (name == "info" || name.compare(0, 9, "condition") == 0 || !child->GetChild("0")) continue;
      actions.push_back(name);
    }
  if (actions.empty()) return nullptr;

  TNpc* npc = NewSprite<TNpc>(SpriteEngine.get());
  npc->SpriteID = spriteID;
  npc->Actions = std::move(actions);
  npc->LocalID = ID;
  npc->Frame = 0;
  npc->Action = npc->Actions.front();
  npc->MirrorX = Flip == 1;

  const TXQIMGEntry* strings = GetImgEntry("String/Npc.img/" + number, false);
  npc->NpcName = strings ? strings->Get("name", "") : std::string();
  npc->NpcFunc = strings ? strings->Get("func", "") : std::string();
  npc->HasFunc = !npc->NpcFunc.empty();

  SetLabelFont();
  npc->FNameWidth = TextRightEdge(npc->NpcName);
  npc->FFuncWidth = TextRightEdge(npc->NpcFunc);
  npc->FIDWidth = TextRightEdge("ID: " + npc->LocalID);

  npc->ImageLib = &MapTextures;
  npc->ImagePath = "Npc.xq/" + spriteID + ".img/" + npc->Action + "/0";
  npc->ImageEntry = CachedMapFrame(npc->ImagePath);

  TFoothold* fh = nullptr;
  // The search starts 3 above the given y, so a foothold lying exactly at that y is still below
  // the start point.
  const TPoint below =
      FootholdTree ? FootholdTree->FindBelow({PosX, PosY - 3}, fh) : TPoint{NoFootholdBelow, NoFootholdBelow};
  npc->SetX(static_cast<float>(below.X));
  npc->SetY(static_cast<float>(below.Y));
  npc->FH = fh;
  // Foothold layers are kept 100000 apart: foothold Z 2 gives 207000, and no foothold gives 7000.
  npc->SetZ((fh ? fh->Z() : 0) * 100000 + 7000);
  npc->Width = npc->ImageWidth();
  npc->Height = npc->ImageHeight();
  npc->TruncMove = true;

  // Lines: the entries "d0", "d1", ... of the String entry of the id whose pictures are shown.
  const std::string spriteNumber = NumberText(spriteID);
  if (const TXQIMGEntry* lines = spriteNumber.empty() ? nullptr : GetImgEntry("String/Npc.img/" + spriteNumber, false))
    for (const auto& child : lines->Children()) {
      const std::string& name = child->Name();
      // Any child whose second character is a digit counts as a line, so "d0" and "d1" both do.
      // One-character names are skipped.
      if (name.size() >= 2 && name[1] >= '0' && name[1] <= '9') npc->Msgs.push_back(child->AsString());
    }

  if (!npc->Msgs.empty()) {
    // The balloon sits 20 above the sprite's top and one Z above it. It follows the NPC through
    // the NPC's life token.
    TChatBalloon* balloon = NewSprite<TChatBalloon>(SpriteEngine.get());
    balloon->SetStyle(0);
    balloon->SetX(npc->X());
    balloon->SetY(npc->Y() - static_cast<float>(npc->Height) - 20);
    balloon->SetZ(npc->Z() + 1);
    balloon->FollowOwner(npc->LifeToken());
    npc->Balloon = balloon;
  }

  // A random start in 0..749 keeps NPCs from speaking in step. A start above 700 is reset on the
  // first draw.
  npc->Counter = Random(750);

  if (root && root->Get("info/TolloTV", 0) == 1)
    TTolloTV::CreateSelf(RoundInt(npc->X()), RoundInt(npc->Y()), root->Get("info/TolloTVmsgX", 0),
                         root->Get("info/TolloTVmsgY", 0), root->Get("info/TolloTVadX", 0),
                         root->Get("info/TolloTVadY", 0), npc->Z(), npc->LifeToken());

  npc->Origin = OriginOf(npc->ImageEntry);
  npc->Offset = {-npc->Origin.X, -npc->Origin.Y};

  // The label is one 20-high line for a name alone, or two lines for name and function. Its width
  // covers the wider text plus 5.
  npc->TargetHeight = npc->HasFunc ? 40 : 20;
  npc->TargetWidth = std::max(npc->FNameWidth, npc->FFuncWidth) + 5;
  npc->RenderLabel();
  return npc;
}

void TNpc::RenderLabel() {
  GameCanvas.RenderToTexture(TargetTexture, TargetWidth, TargetHeight, [this] { TargetEvent(); });
}

void TNpc::TargetEvent() {
  gfx::Canvas* canvas = GameCanvas.Handle();
  if (!canvas || !GameTextRenderer) return;
  SetLabelFont();
  const gfx::ColorPair yellow = gfx::SameColors(0xFF00FFFFu);
  if (!HasFunc) {
    canvas->FillRect({0, 0, static_cast<float>(FNameWidth + 5), 15}, 0x96000000u, gfx::kBlendNormal);
    GameTextRenderer->Draw(NpcName, 3, -1, yellow, 1.0f);
  } else {
    // Each line's box is centred in the target. A name 40 wide in a target of 65 starts its text
    // at (65 - 40) / 2 = 12 and its box at 9.
    const std::int32_t a = (TargetWidth - FNameWidth) / 2;
    const std::int32_t b = (TargetWidth - FFuncWidth) / 2;
    canvas->FillRect({static_cast<float>(a - 3), 0, static_cast<float>(FNameWidth + 5), 15}, 0x96000000u,
                     gfx::kBlendNormal);
    canvas->FillRect({static_cast<float>(b - 3), 17, static_cast<float>(FFuncWidth + 5), 15}, 0x96000000u,
                     gfx::kBlendNormal);
    GameTextRenderer->Draw(NpcName, static_cast<float>(a), -1, yellow, 1.0f);
    GameTextRenderer->Draw(NpcFunc, static_cast<float>(b), 16, yellow, 1.0f);
  }
}

void TNpc::DoMove(float /*MoveCount*/) {
  // NpcLabelsDirty is cleared in DoDraw, not here, so it stays raised for the DoMove of every NPC
  // stepped before the next draw.
  if (NpcLabelsDirty) RenderLabel();

  const std::string prefix = "Npc.xq/" + SpriteID + ".img/" + Action + "/";
  ImagePath = prefix + std::to_string(Frame);
  const TXQIMGEntry* frame = CachedMapFrame(ImagePath);
  ImageEntry = frame;
  const std::int32_t delay = frame ? frame->Get("delay", 100) : 100;

  FTime += 17;
  if (FTime > delay) {
    ++Frame;
    // At the end of an action the frame wraps to 0. With more than one action, half the time a
    // random action is drawn, which may be the same one.
    if (!CachedMapFrame(prefix + std::to_string(Frame))) {
      Frame = 0;
      if (Actions.size() > 1 && Random(2) == 0)
        Action = Actions[static_cast<std::size_t>(Random(static_cast<std::int32_t>(Actions.size())))];
    }
    FTime = 0;
  }

  if (frame) Origin = OriginOf(frame);
  // An origin x of 20 on a picture 50 wide gives an offset of -20 unmirrored and -30 mirrored.
  Offset.X = MirrorX ? Origin.X - ImageWidth() : -Origin.X;
  Offset.Y = -Origin.Y;
}

void TNpc::DoDraw() {
  TSpriteEngine* e = Engine();
  if (!e) return;
  const std::int32_t sx = RoundInt(static_cast<double>(FX) - e->WorldX);
  const std::int32_t sy = RoundInt(static_cast<double>(FY) - e->WorldY);
  NpcLabelsDirty = false;

  if (ShowNpc) {
    TSpriteEx::DoDraw();
    if (ShowNpcName) {
      // Without a function, the texture's box starts at 0 and its text 3 in, so subtracting half
      // the name width and 3 roughly centres the box on the NPC. With a function, the whole target
      // is centred instead.
      const std::int32_t w = HasFunc ? TargetWidth : FNameWidth;
      e->Canvas.Draw(TargetTexture, static_cast<float>(sx - w / 2 - 3), static_cast<float>(sy + 2), 1);
    }
    if (ShowNpcChat) {
      // The counter advances once per draw. The balloon shows the chosen line while the counter is
      // between 351 and 699 and is emptied otherwise; a new line is picked each time the counter
      // passes 700.
      ++Counter;
      if (Counter > 700) {
        Counter = 0;
        RandMsg = Random(static_cast<std::int32_t>(Msgs.size()));
      }
      if (Balloon && !Msgs.empty())
        Balloon->SetMsg(Counter > 350 && Counter < 700 ? Msgs[static_cast<std::size_t>(RandMsg)] : std::string());
    }
  }

  if (ShowID && GameTextRenderer) {
    // The id box is drawn even when ShowNpc is off, 18 below the NPC's position.
    FillRect(*e, static_cast<float>(sx - FIDWidth / 2 - 3), static_cast<float>(sy + 18),
             static_cast<float>(FIDWidth + 5), 15, 0xA0000000u);
    GameTextRenderer->Draw("ID: " + SpriteID, static_cast<float>(sx - FIDWidth / 2), static_cast<float>(sy + 18),
                           gfx::SameColors(0xFFFFFF00u), 1.0f);
  }
}
