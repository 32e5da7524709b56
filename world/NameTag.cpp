/*
 * Draws two kinds of tag at the local avatar. The plain name box keeps its text, width and texture
 * in module globals: Create and a raised NameTagChanged render it through RenderNameBox, and its
 * sprite follows the player each step. The skinned tags read west, centre and east pieces from a
 * NameTag.img skin that CacheSkin puts in the long-lived ImageEntries and ImageTextures caches.
 * They render those pieces and their text into a 300 by 100 target only on creation or when
 * IsReDraw is raised. Each skinned kind keeps its current sprite in a global slot, which Delete,
 * the destructor and ResetNameTags clear.
 */
#include "world/NameTag.h"

#include <cmath>

#include <QImage>

#include "core/Global.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Texture.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

std::string NameTagText;
std::int32_t NameTagWidth = 0;
TTexture NameTagTexture;
bool NameTagChanged = false;
bool ShowNameBox = true;
std::function<std::string()> TypedCharacterName;

void ResetNameTag() {
  NameTagText.clear();
  NameTagWidth = 0;
  if (NameTagTexture) gfx::DestroyTexture(NameTagTexture);
  NameTagTexture = {};
  NameTagChanged = false;
  ShowNameBox = true;
  ResetNameTags();
}

namespace {

// This runs both when measuring and inside the render callback, so the measured width and the
// drawn text use the same font.
void SetTagFont() {
  if (!GameTextRenderer) return;
  if (KoreanData)
    GameTextRenderer->SetFont("Tahoma", 10);
  else
    GameTextRenderer->SetFont("Arial", 11);
}

// Measures NameTagText and renders the box into a new NameTagTexture.
void RenderNameBox() {
  SetTagFont();
  NameTagWidth =
      GameTextRenderer ? static_cast<std::int32_t>(std::nearbyint(GameTextRenderer->Extent(NameTagText).width)) : 0;
  // The texture is NameTagWidth + 10 wide and 25 high. With ShowPlayer off, the callback leaves it
  // empty.
  GameCanvas.RenderToTexture(NameTagTexture, NameTagWidth + 10, 25, [] {
    SetTagFont();
    if (!ShowPlayer) return;
    if (gfx::Canvas* canvas = GameCanvas.Handle())
      canvas->FillRoundRect(gfx::RectF{0, 2, static_cast<float>(NameTagWidth + 8), 15}, 3, 0x96000000u);
    if (GameTextRenderer) GameTextRenderer->Draw(NameTagText, 3, 2, gfx::SameColors(0xFFFFFFFFu));
  });
}

}  // namespace

TNameTag::TNameTag(TSprite* AParent) : TSpriteEx(AParent) {}

// NameTagTexture is module-wide rather than per sprite, so freeing any name box sprite frees the
// one texture; a later Create renders a new one.
TNameTag::~TNameTag() {
  if (NameTagTexture) gfx::DestroyTexture(NameTagTexture);
  NameTagTexture = {};
}

void TNameTag::Create(const std::string& Name) {
  NameTagText = Name;
  RenderNameBox();
  if (!SpriteEngine) return;
  auto* tag = NewSprite<TNameTag>(SpriteEngine.get());
  tag->Tag = 1;
}

void TNameTag::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  // Only the step acts on the flag, so only the step clears it: a frame drawn without a step must
  // not lose a new name.
  if (NameTagChanged) {
    RenderNameBox();
    NameTagChanged = false;
  }
  if (!LocalPlayer) return;
  SetX(LocalPlayer->X());
  SetY(LocalPlayer->Y());
  SetZ(LocalPlayer->Z());
}

void TNameTag::DoDraw() {
  if (!ShowNameBox) return;
  TSpriteEngine* engine = Engine();
  if (ShowPlayer && LocalPlayer && engine) {
    // For a 60-pixel name, the texture's left edge lands 30 + 8 = 38 pixels left of the player's
    // screen x, at the height of the player's position.
    const std::int32_t x = static_cast<std::int32_t>(std::nearbyint(LocalPlayer->X())) -
                           static_cast<std::int32_t>(std::nearbyint(engine->WorldX)) - NameTagWidth / 2 - 8;
    const std::int32_t y = static_cast<std::int32_t>(std::nearbyint(LocalPlayer->Y())) -
                           static_cast<std::int32_t>(std::nearbyint(engine->WorldY));
    engine->Canvas.Draw(NameTagTexture, static_cast<float>(x), static_cast<float>(y), 1);
  }
}

// --- Skinned name tags -----------------------------------------------------------------------------

TMedalTag* CurrentMedalTag = nullptr;
TMedalTag* CurrentNickNameTag = nullptr;
TMedalTag* CurrentLabelRingTag = nullptr;

namespace {

// The baseline of the pieces in the target: each piece's top lies at TagBaseline - its origin's Y.
constexpr std::int32_t TagBaseline = 38;
constexpr std::uint8_t SharpAlphaAbove = 150;

std::int32_t RoundInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

// The last seven characters of an item id (the id as the String archive names it).
std::string Last7(const std::string& ID) { return ID.size() > 7 ? ID.substr(ID.size() - 7) : ID; }

// The text value of the node at Path; empty when it is missing.
std::string ValueAt(const std::string& Path) {
  const TXQIMGEntry* node = GetImgEntry(Path, false);
  return node ? node->AsString() : std::string();
}

// One piece of a skin: its picture (links followed), the node the texture cache knows it by, its
// width and origin.
struct TTagPiece {
  const TXQIMGEntry* Picture = nullptr;
  TTexture Texture{};
  std::int32_t Width = 0;
  TPoint Origin{0, 0};
};

TTagPiece ReadPiece(const TXQIMGEntry* Skin, const char* Name) {
  TTagPiece piece;
  const TXQIMGEntry* node = Skin ? Skin->GetChild(Name) : nullptr;
  if (!node) return piece;
  // Get2 follows links to the actual picture, while the texture cache is keyed by the unfollowed
  // node's path, which is looked up below.
  const TXQIMGEntry* picture = Skin->Get2(Name);
  if (picture && picture->DataType() == tdtCanvas && picture->Canvas()) {
    piece.Picture = picture;
    piece.Width = picture->Canvas()->Width();
  }
  // The node's own origin wins. A linked piece without one takes the linked picture's origin.
  if (const TXQIMGEntry* origin = node->GetChild("origin"))
    piece.Origin = origin->AsVector();
  else if (const TXQIMGEntry* linked = picture ? picture->GetChild("origin") : nullptr)
    piece.Origin = linked->AsVector();
  // If CacheSkin has not dumped the skin, no entry is found and the piece keeps an empty texture.
  const auto cached = ImageEntries.find(GetEntryFullPath(node));
  if (cached != ImageEntries.end()) {
    const auto texture = ImageTextures.find(cached->second);
    if (texture != ImageTextures.end()) piece.Texture = texture->second;
  }
  return piece;
}

// The cached texture of the piece gets the sharpened alpha. The pixels come straight from the
// canvas (not read back from the premultiplied texture), so sharpening again gives the same texture.
void SharpenPieceTexture(const TTagPiece& Piece) {
  if (!Piece.Texture || !Piece.Picture) return;
  QImage pixels = Piece.Picture->Canvas()->DumpPixels(ceNone, 0);
  // Only a canvas of exactly the texture's size is written back.
  if (pixels.isNull() || pixels.width() != gfx::TextureWidth(Piece.Texture) ||
      pixels.height() != gfx::TextureHeight(Piece.Texture))
    return;
  SharpenTagAlpha(pixels);
  gfx::UpdateTexture(Piece.Texture, pixels.constBits(), static_cast<int>(pixels.bytesPerLine()));
}

// The skin's tree in the long-lived caches, dumped only when it is not there yet (a new dump would
// replace the textures other tags of the same skin draw).
void CacheSkin(TXQIMGEntry* Skin) {
  if (!ImageEntries.contains(GetEntryFullPath(Skin))) DumpData(Skin, ImageEntries, ImageTextures, ceNone, 0);
}

// The sprite is only marked dead here, and the engine frees it later. The destructor clears the
// slot again if the slot still points at it.
void DeleteTag(TMedalTag*& Slot) {
  if (!Slot) return;
  Slot->Dead();
  Slot = nullptr;
}

void ReDrawTag(TMedalTag* Tag) {
  if (Tag) Tag->IsReDraw = true;
}

}  // namespace

void SharpenTagAlpha(QImage& Picture) {
  // ARGB32 keeps alpha in the top byte of each 32-bit pixel, which the shift reads. Alpha 151
  // becomes 255, while alpha 150 and below is kept.
  if (Picture.format() != QImage::Format_ARGB32) Picture = Picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < Picture.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(Picture.scanLine(y));
    for (int x = 0; x < Picture.width(); ++x)
      if ((row[x] >> 24) > SharpAlphaAbove) row[x] |= 0xFF000000u;
  }
}

TMedalTag::TMedalTag(TSprite* AParent) : TSpriteEx(AParent) {
  ImageLib = &ImageTextures;
  TruncMove = true;
}

TMedalTag::~TMedalTag() {
  if (TargetTexture) gfx::DestroyTexture(TargetTexture);
  // Without this, a tag freed while still current would leave its kind's slot pointing at a freed
  // sprite.
  for (TMedalTag** slot : {&CurrentMedalTag, &CurrentNickNameTag, &CurrentLabelRingTag})
    if (*slot == this) *slot = nullptr;
}

// Listed widths get fixed values. Any other width starts the east piece where the whole centre
// copies end: width 16 and length 70 give 70 % 16 = 6, and four copies cover 64 = 70 - 6.
std::int32_t TMedalTag::EastAdjust(std::int32_t CenterWidth, std::int32_t CenterLength) {
  switch (CenterWidth) {
    case 1: return 0;
    case 2: return 1;
    case 3:
    case 4:
    case 5: return 4;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13: return 5;
    case 14: return 12;
    case 20: return 18;
    default:
      // The east piece starts where the repeated centre pieces end.
      return CenterWidth > 0 ? CenterLength % CenterWidth : 0;
  }
}

void TMedalTag::InitData() {
  WestWidth = ReadPiece(Entry, "w").Width;
  CenterWidth = ReadPiece(Entry, "c").Width;
  EastWidth = ReadPiece(Entry, "e").Width;
  FontColor = 0xFFFFFF;
  if (const TXQIMGEntry* clr = Entry ? Entry->GetChild("clr") : nullptr)
    FontColor = static_cast<std::uint32_t>(clr->AsInt64()) + 0x1000000u;
  R = static_cast<std::uint8_t>(FontColor >> 16);
  G = static_cast<std::uint8_t>(FontColor >> 8);
  B = static_cast<std::uint8_t>(FontColor);
  // InitData must come after Entry and MedalName are set, since TargetEvent reads both.
  GameCanvas.RenderToTexture(TargetTexture, TargetWidth, TargetHeight, [this] { TargetEvent(); });
}

void TMedalTag::TargetEvent() {
  if (!ShowPlayer) return;
  SetTagFont();
  // The text area is the text's width plus 10. It is recomputed on each render, so a changed
  // MedalName resizes the tag.
  CenterLength = (GameTextRenderer ? RoundInt(GameTextRenderer->Extent(MedalName).width) : 0) + 10;
  const TTagPiece west = ReadPiece(Entry, "w");
  const TTagPiece centre = ReadPiece(Entry, "c");
  const TTagPiece east = ReadPiece(Entry, "e");
  for (const TTagPiece* piece : {&west, &centre, &east}) SharpenPieceTexture(*piece);

  // Centres the pieces on x = 150 of the 300-wide target, which TagOffset's -150 then puts on the
  // owner. With a text area of 60, west and east 10 and centre 7: x0 = 150 - 40 = 110, eight
  // centre copies end at 176, and the east piece starts at 110 + 10 + 60 - 5 = 175.
  const std::int32_t x0 = 150 - (CenterLength + EastWidth + WestWidth) / 2;
  const auto Put = [](const TTagPiece& Piece, std::int32_t AX) {
    // Each piece's top is placed at TagBaseline minus its origin's Y, so pieces of different
    // heights share one baseline.
    GameCanvas.Draw(Piece.Texture, static_cast<float>(AX), static_cast<float>(TagBaseline - Piece.Origin.Y), 1);
  };
  Put(west, x0);
  const std::int32_t copies = CenterWidth > 0 ? CenterLength / CenterWidth : 0;
  for (std::int32_t k = 0; k < copies; ++k) Put(centre, x0 + WestWidth + k * CenterWidth);
  Put(east, x0 + WestWidth + CenterLength - EastAdjust(CenterWidth, CenterLength));
  if (GameTextRenderer) {
    // The word takes B in the third byte and R in the lowest, the reverse of FontColor's
    // 0x00RRGGBB layout, with full alpha on top.
    const std::uint32_t colour = 0xFF000000u + B * 65536u + G * 256u + R;
    GameTextRenderer->Draw(MedalName, static_cast<float>(x0 + WestWidth + 2), 36, gfx::SameColors(colour));
  }
}

bool TMedalTag::PlaceAt(const TSprite* Owner, float& AX, float& AY, std::int32_t& AZ) {
  if (!Owner) return false;
  AX = Owner->X();
  AY = Owner->Y();
  AZ = Owner->Z();
  return true;
}

// Falls back from Number (or DefaultNumber) to pet/38. It then swaps the skin for the one named by
// the centre piece's "_inlink", once every "/c" and "pet/" is cut out: "pet/12/c" leads to
// ".../pet/12".
TXQIMGEntry* TMedalTag::CompanionSkin(const TXQIMGEntry* Number, const char* DefaultNumber) {
  TXQIMGEntry* skin =
      GetImgEntry("UI.xq/NameTag.img/pet/" + (Number ? Number->AsString() : std::string(DefaultNumber)), false);
  if (!skin) skin = GetImgEntry("UI.xq/NameTag.img/pet/38", false);
  if (skin)
    if (const TXQIMGEntry* inlink = skin->Get("c/_inlink")) {
      std::string name = inlink->AsString();
      for (const std::string cut : {"/c", "pet/"})
        for (std::size_t at = name.find(cut); at != std::string::npos; at = name.find(cut)) name.erase(at, cut.size());
      if (TXQIMGEntry* linked = GetImgEntry("UI.xq/NameTag.img/pet/" + name, false)) skin = linked;
    }
  return skin;
}

bool TMedalTag::OwnerPlace(float& AX, float& AY, std::int32_t& AZ) const { return PlaceAt(LocalPlayer, AX, AY, AZ); }

TPoint TMedalTag::TagOffset() const { return {-150, -8}; }

void TMedalTag::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  // IsReDraw stays raised until the next DoDraw clears it, so the target is re-rendered on every
  // step that comes before that draw.
  if (IsReDraw) GameCanvas.RenderToTexture(TargetTexture, TargetWidth, TargetHeight, [this] { TargetEvent(); });
  float x = 0, y = 0;
  std::int32_t z = 0;
  if (!OwnerPlace(x, y, z)) return;
  SetX(x);
  SetY(y);
  SetZ(z);
}

void TMedalTag::DoDraw() {
  TSpriteEngine* engine = Engine();
  if (ShowPlayer && engine) {
    const TPoint offset = TagOffset();
    const std::int32_t x = RoundInt(X()) - RoundInt(engine->WorldX) + offset.X;
    const std::int32_t y = RoundInt(Y()) - RoundInt(engine->WorldY) + offset.Y;
    engine->Canvas.Draw(TargetTexture, static_cast<float>(x), static_cast<float>(y), 1);
  }
  IsReDraw = false;
}

template <class T>
T* TMedalTag::MakeTag(TXQIMGEntry* Skin, const std::string& Name, TMedalTag*& Slot) {
  if (!Skin || !SpriteEngine) return nullptr;
  auto* tag = NewSprite<T>(SpriteEngine.get());
  tag->Tag = 1;
  // The slot is set before InitData. CacheSkin also runs before it, so ReadPiece finds the pieces'
  // textures in the caches.
  Slot = tag;
  CacheSkin(Skin);
  tag->Entry = Skin;
  tag->MedalName = Name;
  tag->InitData();
  return tag;
}

void TMedalTag::ReDraw() { ReDrawTag(CurrentMedalTag); }
void TMedalTag::Delete() { DeleteTag(CurrentMedalTag); }

void TMedalTag::Create(const std::string& ID) {
  const std::string skin = ValueAt("Character.xq/Accessory/" + ID + ".img/info/medalTag");
  if (skin.empty()) return;
  // The skin name comes from the accessory's own .img. The displayed text comes from the String
  // archive, under the last seven characters of the id.
  MakeTag<TMedalTag>(GetImgEntry("UI.xq/NameTag.img/medal/" + skin, false),
                     ValueAt("String.xq/Eqp.img/Eqp/Accessory/" + Last7(ID) + "/name"), CurrentMedalTag);
}

TPoint TNickNameTag::TagOffset() const {
  const TPoint brow = LocalPlayer ? LocalPlayer->BrowPos : TPoint{0, 0};
  // Places the target by BodyRelMove less the avatar's BrowPos, then 150 left and 110 up.
  // BodyRelMove (0, 0) and brow (2, -60) give (-152, -50).
  return {BodyRelMove.X - brow.X - 150, BodyRelMove.Y - brow.Y - 110};
}

void TNickNameTag::ReDraw() { ReDrawTag(CurrentNickNameTag); }
void TNickNameTag::Delete() { DeleteTag(CurrentNickNameTag); }

void TNickNameTag::Create(const std::string& ID) {
  const std::string skin = ValueAt("Item.xq/Install/0370.img/" + ID + "/info/nickTag");
  if (skin.empty()) return;
  MakeTag<TNickNameTag>(GetImgEntry("UI.xq/NameTag.img/nick/" + skin, false),
                        ValueAt("String.xq/Ins.img/" + Last7(ID) + "/name"), CurrentNickNameTag);
}

TPoint TLabelRingTag::TagOffset() const { return {-150, -28}; }

void TLabelRingTag::ReDraw() { ReDrawTag(CurrentLabelRingTag); }
void TLabelRingTag::Delete() { DeleteTag(CurrentLabelRingTag); }

void TLabelRingTag::Create(const std::string& ID) {
  const std::string skin = ValueAt("Character.xq/Ring/" + ID + ".img/info/nameTag");
  if (skin.empty()) return;
  // A set TypedCharacterName is used even when it returns empty. Only when it is unset does an
  // empty NameTagText fall back to "SuperGM".
  std::string name = TypedCharacterName ? TypedCharacterName() : NameTagText;
  if (!TypedCharacterName && name.empty()) name = "SuperGM";
  MakeTag<TLabelRingTag>(GetImgEntry("UI.xq/NameTag.img/" + skin, false), name, CurrentLabelRingTag);
}

void ResetNameTags() {
  CurrentMedalTag = nullptr;
  CurrentNickNameTag = nullptr;
  CurrentLabelRingTag = nullptr;
}
