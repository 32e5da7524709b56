/*
 * Holds the chat-ring globals, a line wrapper and two balloon sprites. SetStyle reads a style's
 * slices into three rows of slots and makes the render target. Render draws slices and text into
 * that target through TargetEvent, and DoDraw then copies the target onto the view. A plain
 * balloon renders every 30th step while it holds a message; a chat-ring balloon renders only on
 * ReDraw, tracks the avatar through the anchor source and dies after 1000 steps. Nothing renders
 * or draws until SetStyle has succeeded.
 */
#include "world/ChatBalloon.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "platform/gfx/TextRenderer.h"

std::string ChatRingStyle;
bool UseChatRing = false;
std::function<TChatRingAnchor()> ChatRingAnchorSource;

void ResetChatBalloon() {
  ChatRingStyle.clear();
  UseChatRing = false;
  ChatRingAnchorSource = nullptr;
}

namespace {

// Size of every balloon's render target. Drawing puts the anchor at (70, 500) inside it.
constexpr std::int32_t TargetWidth = 150;
constexpr std::int32_t TargetHeight = 512;
// The widest row: Col + 1 slots must fit below RowSlots.
constexpr std::int32_t MaxCol = TChatBalloon::RowSlots - 2;

std::int32_t RoundInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

std::int32_t TextWidth(const std::string& Text) {
  // Without a text renderer every width is 0, so the wrapper fits any amount of text on one line.
  return GameTextRenderer ? RoundInt(GameTextRenderer->Extent(Text).width) : 0;
}

void SetBalloonFont() {
  // Widths depend on the font, so it is set before each measurement and each draw.
  if (GameTextRenderer) GameTextRenderer->SetFont(KoreanData ? "Tahoma" : "Arial", KoreanData ? 10.0f : 11.0f);
}

// Leading and trailing spaces and control characters removed.
std::string Trim(const std::string& Text) {
  std::size_t first = 0;
  std::size_t last = Text.size();
  while (first < last && static_cast<unsigned char>(Text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(Text[last - 1]) <= ' ') --last;
  return Text.substr(first, last - first);
}

// Bytes of the UTF-8 character that starts at Text[At] (a stray byte counts as one).
std::size_t CharLength(const std::string& Text, std::size_t At) {
  const auto lead = static_cast<unsigned char>(Text[At]);
  std::size_t n = 1;
  // Sorted by lead byte: for "é", bytes C3 A9 give 2. Continuation bytes 0x80 to 0xBF count as
  // one. The clamp keeps a cut-off sequence inside the string.
  if (lead >= 0xF0)
    n = 4;
  else if (lead >= 0xE0)
    n = 3;
  else if (lead >= 0xC0)
    n = 2;
  return std::min(n, Text.size() - At);
}

// " " followed by Text.
std::string AfterSpace(std::string_view Text) {
  std::string spaced;
  spaced.reserve(Text.size() + 1);
  spaced.push_back(' ');
  spaced.append(Text);
  return spaced;
}

bool IsLatinLetter(char Ch) { return (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z'); }

}  // namespace

void WrapBalloonText(std::string& Message, std::int32_t MaxWidth, std::string& Line) {
  Message = Trim(Message);
  Line.clear();
  std::int32_t used = 0;
  while (!Message.empty()) {
    // A word break is tried only when the text starts with a Latin letter and holds a space. Other
    // text, and a last word, go to the paths below.
    const std::size_t space = IsLatinLetter(Message[0]) ? Message.find(' ') : std::string::npos;
    if (space != std::string::npos) {
      // The word is measured with its leading space, which Trim removes from the line's start at
      // the end.
      const std::string word = AfterSpace(std::string_view(Message).substr(0, space));
      const std::int32_t w = TextWidth(word);
      if (used + w >= MaxWidth) break;
      Line += word;
      // Each word credits back 5 pixels: a word measuring 30 adds only 25 to used.
      used += w - 5;
      Message.erase(0, space + 1);
      continue;
    }
    // A last Latin word, or text not starting with a Latin letter, is added whole if it fits.
    // Message then becomes a lone space, which the next call trims to nothing. Otherwise the rest
    // stays for the next line.
    if (!Line.empty()) {
      const std::string rest = AfterSpace(Message);
      if (used + TextWidth(rest) < MaxWidth) {
        Line += rest;
        Message.assign(1, ' ');
      }
      break;
    }
    // Nothing on the line yet: as many characters as fit.
    while (!Message.empty()) {
      const std::string ch = Message.substr(0, CharLength(Message, 0));
      const std::int32_t w = TextWidth(ch);
      if (used + w >= MaxWidth) break;
      Line += ch;
      used += w;
      Message.erase(0, ch.size());
    }
    break;
  }
  Line = Trim(Line);
}

// --- TChatBalloon ----------------------------------------------------------------------------------

TChatBalloon::TChatBalloon(TSprite* AParent) : TSpriteEx(AParent) {}

TChatBalloon::~TChatBalloon() {
  if (TargetTexture) gfx::DestroyTexture(TargetTexture);
}

void TChatBalloon::ReadBalloonPart(const std::string& Name, TBalloonInfo& Info) {
  // Reset first, so a missing slice has no node and zero size.
  Info = TBalloonInfo{};
  TXQIMGEntry* node = Entry ? Entry->GetChild(Name) : nullptr;
  if (!node) return;
  Info.ImageEntry = node;
  // The picture comes from Get2, while the origin is read from the node itself first and from the
  // picture only when the node has none.
  const TXQIMGEntry* picture = Entry->Get2(Name);
  if (picture && picture->DataType() == tdtCanvas && picture->Canvas()) {
    Info.Width = picture->Canvas()->Width();
    Info.Height = picture->Canvas()->Height();
  }
  if (const TXQIMGEntry* origin = node->Get("origin"))
    Info.Origin = origin->AsVector();
  else if (picture)
    if (const TXQIMGEntry* linked = picture->Get("origin")) Info.Origin = linked->AsVector();
}

void TChatBalloon::SetStyle(std::int32_t AStyle, const std::string& ADirectory) {
  FStyle = AStyle;
  FDirectory = ADirectory;
  // Any early return below leaves the balloon not ready, so it neither renders nor draws.
  FReady = false;
  FHasStyleColor = false;
  const std::string path =
      "UI.xq/ChatBalloon.img/" + (ADirectory.empty() ? std::string() : ADirectory + "/") + std::to_string(AStyle);
  TXQIMGEntry* style = GetImgEntry(path, false);
  Entry = style;
  if (!style) return;  // no such style: the balloon stays empty
  DumpData(style, MapImageEntries, MapTextures, ceNone, 0);
  // A restyled balloon gives up its previous target before making a new one.
  if (TargetTexture) gfx::DestroyTexture(TargetTexture);
  TargetTexture = gfx::CreateTexture(TargetWidth, TargetHeight, gfx::TextureKind::RenderTarget);

  FontColor = 0xFFFFFF;
  const TXQIMGEntry* clr = style->Get("clr");
  FHasStyleColor = clr != nullptr;
  // Only the low 24 bits reach R, G and B.
  if (clr) FontColor = static_cast<std::uint32_t>(clr->AsInt64()) + 0x1000000u;
  R = static_cast<std::uint8_t>(FontColor >> 16);
  G = static_cast<std::uint8_t>(FontColor >> 8);
  B = static_cast<std::uint8_t>(FontColor);

  Arrow = TBalloonInfo{};
  if (style->GetChild("arrow")) ReadBalloonPart("arrow", Arrow);
  ReadBalloonPart("c", C);
  ReadBalloonPart("e", E);
  ReadBalloonPart("n", N);
  ReadBalloonPart("ne", NE);
  ReadBalloonPart("nw", NW);
  ReadBalloonPart("s", S);
  ReadBalloonPart("se", SE);
  ReadBalloonPart("sw", SW);
  ReadBalloonPart("w", W);

  // Without a top edge the row cannot be laid out.
  if (N.Width <= 0) return;
  BWidth = 90;
  // Edges narrower than 4 pixels would need more slots than a row holds.
  Col = std::min(BWidth / N.Width + 1, MaxCol);
  Part1.fill(TBalloonInfo{});
  Part2.fill(TBalloonInfo{});
  Part3.fill(TBalloonInfo{});
  // Slot 0 is never drawn. Its C width only sets where slot 1 starts, because TargetEvent adds the
  // previous slot's width before drawing each one.
  Part1[0] = Part2[0] = Part3[0] = C;
  Part1[1] = NW;
  Part2[1] = W;
  Part3[1] = SW;
  // Slots 2 to Col repeat the edge slices, with C filling the middle row.
  for (std::int32_t i = 2; i <= Col; ++i) {
    Part1[i] = N;
    Part2[i] = C;
    Part3[i] = S;
  }
  Part1[Col + 1] = NE;
  Part2[Col + 1] = E;
  Part3[Col + 1] = SE;
  FReady = true;
}

void TChatBalloon::FollowOwner(std::weak_ptr<const bool> Token) {
  FOwner = std::move(Token);
  FHasOwner = true;
}

void TChatBalloon::DrawSlice(const TBalloonInfo& Info, float AX, float AY) const {
  if (!Info.ImageEntry) return;
  // Pictures are keyed by node. A slice whose node has no texture is looked up again through the
  // node its link leads to.
  auto it = MapTextures.find(Info.ImageEntry);
  if (it == MapTextures.end() || !it->second) {
    // A linked slice has its picture under the node the link leads to.
    const TXQIMGEntry* target = Info.ImageEntry->Get2("");
    it = target ? MapTextures.find(target) : MapTextures.end();
  }
  if (it != MapTextures.end() && it->second) GameCanvas.Draw(it->second, AX, AY, 1);
}

void TChatBalloon::TargetEvent() {
  if (!FReady) return;
  SetBalloonFont();
  const std::int32_t w = TextWidth(FMsg);
  // One row per 80 pixels of text, begun or not: a 170-pixel message gives 3 rows. OffH stacks
  // those rows, the centre origin and the bottom edge.
  Row = w / 80 + 1;
  OffH = Row * C.Height + C.Origin.Y + S.Height;
  // Half the edge run's width centres the balloon on x 70. With Col 10 and edges 10 wide it is 50.
  const std::int32_t half = RoundInt(Col * N.Width / 2.0);
  std::int32_t x1 = 0, x2 = 0, x3 = 0;
  // Each row keeps its own running x, since its slices can differ in width.
  for (std::int32_t i = 1; i <= Col + 1; ++i) {
    x1 += Part1[i - 1].Width;
    DrawSlice(Part1[i], static_cast<float>(x1 - NW.Origin.X - half + 70),
              static_cast<float>(500 - Part1[i].Origin.Y - OffH));
    x2 += Part2[i - 1].Width;
    for (std::int32_t k = 0; k < Row; ++k)
      DrawSlice(Part2[i], static_cast<float>(x2 - W.Origin.X - half + 70),
                static_cast<float>(k * C.Height - Part2[i].Origin.Y - OffH + 500));
    x3 += Part3[i - 1].Width;
    DrawSlice(Part3[i], static_cast<float>(x3 - SW.Origin.X - half + 70),
              static_cast<float>(Row * C.Height - Part3[i].Origin.Y - OffH + 500));
  }
  if (Arrow.ImageEntry) DrawSlice(Arrow, 70, static_cast<float>(Arrow.Origin.Y + Row * C.Height - OffH + 500));
  // The text starts from the same centring, 4 pixels above the balloon's top offset.
  DrawMessage(89 - half, 496 - OffH);
}

// The same fixed value for every plain balloon.
std::uint32_t TChatBalloon::TextColor() const { return 0xFF00007Du; }

void TChatBalloon::DrawMessage(std::int32_t AX, std::int32_t AY) {
  if (!GameTextRenderer) return;
  SetBalloonFont();
  const std::int32_t w = TextWidth(FMsg);
  const gfx::ColorPair colour = gfx::SameColors(TextColor());
  // Runs w / 80 + 2 times. Each call cuts one line off FMsg, so FMsg is empty once the balloon is
  // rendered, and later passes draw empty lines.
  for (std::int32_t i = 0; i <= w / 80 + 1; ++i) {
    std::string line;
    WrapBalloonText(FMsg, 80, line);
    GameTextRenderer->Draw(line, static_cast<float>(AX - 5), static_cast<float>(AY + 13 * i), colour, 1.0f);
  }
}

void TChatBalloon::Render() {
  if (!FReady) return;
  // TargetEvent runs inside the call, while the balloon's target is the one drawn into.
  GameCanvas.RenderToTexture(TargetTexture, TargetWidth, TargetHeight, [this] { TargetEvent(); });
}

void TChatBalloon::DoMove(float /*MoveCount*/) {
  // Checked before counting, so a balloon whose owner has gone neither renders nor keeps counting.
  if (FHasOwner && FOwner.expired()) {
    // The owner is gone: its balloon goes with it.
    if (!IsDead()) Dead();
    return;
  }
  ++Counter;
  // Rendering uses up the message, so the next render happens only if the owner has set a message
  // again by then.
  if (Counter % 30 == 0 && !FMsg.empty()) Render();
}

void TChatBalloon::DoDraw() {
  TSpriteEngine* e = Engine();
  if (!e || !FReady || FMsg.empty() || !TargetTexture) return;
  // Subtracting 70 and 500 puts the target's anchor point on (X, Y) in world coordinates.
  e->Canvas.Draw(TargetTexture, static_cast<float>(std::nearbyint(FX - 70 - e->WorldX)),
                 static_cast<float>(std::nearbyint(FY - 500 - e->WorldY)), 1);
}

// --- TChatRingBalloon ------------------------------------------------------------------------------

TChatRingBalloon::TChatRingBalloon(TSprite* AParent) : TChatBalloon(AParent) {}

std::uint32_t TChatRingBalloon::TextColor() const {
  if (!HasStyleColor()) return TChatBalloon::TextColor();
  // Blue goes to the high byte and red to the low one: R 0x11, G 0x22, B 0x33 give 0xFF332211.
  return 0xFF000000u + static_cast<std::uint32_t>(B) * 65536u + static_cast<std::uint32_t>(G) * 256u + R;
}

void TChatRingBalloon::ReDraw() { Render(); }

void TChatRingBalloon::Remove() {
  if (!SpriteEngine) return;
  // Only chat-ring balloons are matched by the cast, and those already dead are skipped.
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
    if (auto* balloon = dynamic_cast<TChatRingBalloon*>(SpriteEngine->Items(i)))
      if (!balloon->IsDead()) balloon->Dead();
}

void TChatRingBalloon::DoMove(float /*MoveCount*/) {
  ++Counter;
  // The balloon is marked dead but still follows the anchor for this step.
  if (Counter > 1000) {
    if (!IsDead()) Dead();
  }
  if (!ChatRingAnchorSource) return;
  const TChatRingAnchor anchor = ChatRingAnchorSource();
  // It sits 10 to the left of and 60 above the anchor, and 100 above it in Z.
  SetX(static_cast<float>(std::nearbyint(anchor.X - 10)));
  SetY(static_cast<float>(std::nearbyint(anchor.Y - 60)));
  SetZ(anchor.Z + 100);
}

void TChatRingBalloon::DoDraw() {
  TSpriteEngine* e = Engine();
  if (!e || !Ready() || !TargetTexture) return;
  TChatRingAnchor anchor;
  // Without a source the anchor stays all zero, so no head or seat shift applies.
  if (ChatRingAnchorSource) anchor = ChatRingAnchorSource();
  e->Canvas.Draw(TargetTexture,
                 static_cast<float>(std::nearbyint(FX - 70 - e->WorldX - anchor.BrowPos.X + anchor.BodyRelMove.X)),
                 static_cast<float>(std::nearbyint(FY - 500 - e->WorldY - anchor.BrowPos.Y + anchor.BodyRelMove.Y)), 1);
}
