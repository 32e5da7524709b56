#pragma once
// Speech balloons drawn from the UI archive's "ChatBalloon.img": a style is nine slices ("nw", "n",
// "ne", "w", "c", "e", "sw", "s", "se") and an optional "arrow"; the balloon is built in a 150 x 512
// render target around word-wrapped text, the anchor (X, Y) sitting at (70, 500) of the target.
//
// An NPC shows its lines in a TChatBalloon whose message it sets every frame; the local player's
// chat line appears in a TChatRingBalloon above the avatar for 1000 steps. Balloon pictures live in
// the map-layer caches, so no balloon outlives its map (neither carries Tag 1).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/PXT_Sprites.h"

class TXQIMGEntry;

// One slice of a style.
struct TBalloonInfo {
  const TXQIMGEntry* ImageEntry = nullptr;  // the slice's node (none when the style lacks it)
  std::int32_t Width = 0;                   // its picture's size (links followed)
  std::int32_t Height = 0;
  TPoint Origin{0, 0};
};

class TChatBalloon : public TSpriteEx {
public:
  // Slots per row: index 0 starts each row's x; the drawn slices sit at 1 .. Col + 1.
  static constexpr int RowSlots = 31;

  explicit TChatBalloon(TSprite* AParent);
  // Destroys the render target.
  ~TChatBalloon() override;

  // Chooses the style node "UI.xq/ChatBalloon.img/[ADirectory/]AStyle", caches its pictures in the
  // map-layer caches, makes the empty render target, reads the text colour and the slices and lays
  // out the rows. A style whose node or "n" slice is missing leaves the balloon unusable: it draws
  // nothing.
  void SetStyle(std::int32_t AStyle, const std::string& ADirectory = "");
  std::int32_t Style() const { return FStyle; }
  const std::string& Directory() const { return FDirectory; }
  // The style could be laid out; a balloon that is not ready never renders or draws.
  bool Ready() const { return FReady; }
  // The style names its text colour ("clr"); FontColor is white otherwise.
  bool HasStyleColor() const { return FHasStyleColor; }

  const std::string& Msg() const { return FMsg; }
  void SetMsg(const std::string& Value) { FMsg = Value; }

  // Counter + 1; every 30th step, while there is a message, renders the balloon again.
  void DoMove(float MoveCount) override;
  // While there is a message: the render target at (X - 70, Y - 500) on the view.
  void DoDraw() override;

  // Draws the slices, the arrow and the message into the current target. The message is used up
  // line by line (see DrawMessage).
  void TargetEvent();
  // Draws the word-wrapped message with its top-left near (AX, AY). Takes the drawn lines off Msg.
  virtual void DrawMessage(std::int32_t AX, std::int32_t AY);

  // Makes the balloon die in the first step after the owner's token is gone (an NPC holds it).
  void FollowOwner(std::weak_ptr<const bool> Token);

  // Layout, in declaration order of the balloon's record.
  std::int32_t Col = 0;   // slices between the corners, plus one
  std::int32_t Row = 0;   // text rows of the last render
  std::int32_t OffH = 0;  // balloon height above the anchor
  std::int32_t BWidth = 90;
  std::int32_t MaxChars = 0;
  std::array<TBalloonInfo, RowSlots> Part1{}, Part2{}, Part3{};  // top, middle and bottom rows
  TBalloonInfo Arrow, C, E, N, NE, NW, S, SE, SW, W;
  const TXQIMGEntry* Entry = nullptr;  // the style node
  std::int32_t Counter = 0;
  TTexture TargetTexture{};
  std::uint32_t FontColor = 0xFFFFFF;  // 0x00RRGGBB style colour
  std::uint8_t R = 0xFF, G = 0xFF, B = 0xFF;

protected:
  // A new render target with the balloon drawn into it.
  void Render();
  // The colour DrawMessage hands to the text renderer.
  virtual std::uint32_t TextColor() const;

private:
  void ReadBalloonPart(const std::string& Name, TBalloonInfo& Info);
  void DrawSlice(const TBalloonInfo& Info, float AX, float AY) const;

  std::int32_t FStyle = 0;
  std::string FDirectory;
  std::string FMsg;
  bool FReady = false;
  bool FHasStyleColor = false;
  bool FHasOwner = false;
  std::weak_ptr<const bool> FOwner;
};

// Where the avatar's chat balloon hangs: the player's position and Z, the head anchor BrowPos and
// the seated body shift BodyRelMove.
struct TChatRingAnchor {
  float X = 0;
  float Y = 0;
  std::int32_t Z = 0;
  TPoint BrowPos{0, 0};
  TPoint BodyRelMove{0, 0};
};

// Supplies the anchor of the local player; set by the avatar module. While it is empty, chat-ring
// balloons keep the place they were given and draw without the head and seat shifts.
extern std::function<TChatRingAnchor()> ChatRingAnchorSource;

// The local player's chat balloon: follows the avatar, draws its one rendering in the chat ring's
// colour and dies after 1000 steps.
class TChatRingBalloon : public TChatBalloon {
public:
  explicit TChatRingBalloon(TSprite* AParent);

  void DoMove(float MoveCount) override;
  // The render target at (X - 70 - BrowPos.X + BodyRelMove.X, Y - 500 - BrowPos.Y + BodyRelMove.Y)
  // on the view, whatever Msg holds.
  void DoDraw() override;

  // Renders the balloon once, into a new target.
  void ReDraw();
  // Marks dead every chat-ring balloon of the main sprite engine.
  static void Remove();

protected:
  // The style's colour with red and blue exchanged, as the text renderer takes it. A style without a
  // colour of its own (a plain white balloon) writes in the NPC balloons' colour: its white default
  // would vanish on the balloon's white.
  std::uint32_t TextColor() const override;
};

// The chosen chat ring's "info/chatBalloon" value, and whether a chat ring is chosen (else the
// player's balloon takes style 0). Written by the chat-ring picker.
extern std::string ChatRingStyle;
extern bool UseChatRing;
// Returns this module's variables to their declared defaults, the anchor source too.
void ResetChatBalloon();

// Cuts the next line, at most MaxWidth pixels wide in the text renderer's current font, off the front
// of Message into Line (trimmed). Latin text breaks at spaces; other text, and a Latin word too long
// for a line, breaks between characters. Message keeps the rest.
void WrapBalloonText(std::string& Message, std::int32_t MaxWidth, std::string& Line);
