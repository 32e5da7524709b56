#pragma once
// The sprite tree of the scene. A sprite is a node with a position, a Z-sorted draw list of its
// children, a picture named by an archive node (looked up in a texture cache at draw time) and
// collision data. A TSpriteEngine is the root of a tree: it holds the camera, the visible size used
// for culling, the canvas and the list of sprites waiting to be freed.
//
// Ownership: a sprite owns its children. Children are made with NewSprite<T>(Parent, ...), which
// hands the new sprite to its parent; roots (engines, or any sprite without a parent) are owned by
// whoever made them with std::make_unique. Pictures (ImageEntry) belong to their archive and
// texture caches (ImageLib) to their creator; sprites only refer to them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/GameCanvas.h"
#include "core/PXT_TypesEx.h"
#include "core/XqUtils.h"
#include "platform/Error.h"

class TXQIMGEntry;
class TSpriteEngine;
class TSpriteEx;

using ESpriteError = BrackenmoorError;

enum TCollideMode { cmCircle, cmRect, cmQuadrangle, cmPolygon };
enum TImageType { itSingleImage, itSpriteSheet };
enum TAnimPlayMode { pmForward, pmBackward, pmPingPong };
enum TJumpState { jsNone, jsJumping, jsFalling };
enum TTileMode { tmHorizontal, tmVertical, tmFull };

class TSprite {
public:
  // Joins AParent (when given): the sprite takes its place in the parent's draw list as if its Z
  // had been written as 1, while Z reads 0. Use NewSprite to make a child; the parent takes
  // ownership there.
  explicit TSprite(TSprite* AParent);
  // Frees the children (last first), then leaves the parent and the engine's dead list.
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // --- Virtual operations -----------------------------------------------------------------------
  // Culls and draws this sprite, then its children in draw-list order.
  virtual void Draw();
  // Draws this sprite's own picture.
  virtual void DoDraw();
  // One step of this sprite's own behaviour.
  virtual void DoMove(float MoveCount);
  // Reaction to a collision.
  virtual void DoCollision(TSprite* Sprite);
  virtual void SetName(const std::string& Value);
  // Stores the value only when it differs from the old one ignoring ASCII case.
  virtual void SetImageName(const std::string& Value);
  virtual void SetPatternIndex(std::int32_t Value);
  virtual void SetX(float Value);
  virtual void SetY(float Value);
  // Moves the sprite in its parent's draw list: after every sibling of lower or equal Z.
  virtual void SetZ(std::int32_t Value);
  virtual void Assign(const TSprite& Value);
  // The class name used by TSpriteEngine::DrawEx ("TSprite", "TPlayer", ...).
  virtual std::string_view ClassName() const;

  // --- Tree -------------------------------------------------------------------------------------
  TSpriteEngine* Engine() const { return FEngine; }
  TSprite* Parent() const { return FParent; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FSpriteList.size()); }
  // The child at Index (creation order). Fails on a sprite without children or out of range.
  TSprite* Items(std::int32_t Index) const;
  TSprite* GetItem(std::int32_t Index) const { return Items(Index); }
  // The children in ascending Z (ties: most recently written last).
  const std::vector<TSprite*>& DrawList() const {
    if (FBatch) SettleDrawList();
    return FDrawList;
  }

  // Marks the sprite dead and queues it on its engine's dead list (once). It keeps moving and
  // drawing until TSpriteEngine::Dead frees it.
  void Dead();
  bool IsDead() const { return FDeadMark; }
  // When Moved: DoMove, then Move on each child present before the loop, in creation order.
  void Move(float MoveCount);
  // Frees every child, last first.
  void Clear();
  // Frees this sprite through its parent. A sprite without parent belongs to its maker and is
  // left alone.
  void Free();

  // --- Properties -------------------------------------------------------------------------------
  const std::string& Name() const { return FName; }
  const std::string& ImageName() const { return FImageName; }
  std::int32_t PatternIndex() const { return FPatternIndex; }
  float X() const { return FX; }
  float Y() const { return FY; }
  std::int32_t Z() const { return FZ; }
  // Size of the texture ImageLib[ImageEntry]; 0 when there is none.
  std::int32_t ImageWidth() const;
  std::int32_t ImageHeight() const;
  std::int32_t PatternWidth() const;
  std::int32_t PatternHeight() const;
  std::int32_t PatternCount() const { return 0; }
  // The texture of ImageLib[ImageEntry], or the null handle.
  TTexture Texture() const;

  // Store the values directly (no writer runs; Z does not re-sort the draw list).
  void SetPos(float AX, float AY);
  void SetPos(float AX, float AY, std::int32_t AZ);

  // Pairwise test by this sprite's CollideMode; on a hit calls DoCollision on both, this first.
  bool Collision(TSprite* Other);
  // This sprite against every top-level sprite of its engine (itself included when it is one).
  void Collision();

  // --- Plain fields -----------------------------------------------------------------------------
  std::int32_t Width = 64;
  std::int32_t Height = 64;
  float WorldX = 0;  // extra offset of this sprite added when drawing
  float WorldY = 0;
  bool Visible = true;
  std::uint8_t BlendMode = 1;
  bool DoCollide = false;  // stored only
  bool Collisioned = false;
  const TXQIMGEntry* ImageEntry = nullptr;
  TTextureDict* ImageLib = nullptr;
  std::int32_t ImageIndex = 0;
  bool Moved = true;
  bool TruncMove = true;
  TPoint CollidePos{0, 0};
  std::int32_t CollideRadius = 0;
  TRect CollideRect{0, 0, 0, 0};
  std::int32_t Tag = 0;
  TPoint4 CollideQuadrangle{};
  TPolygon CollidePolygon;
  TCollideMode CollideMode = cmRect;

protected:
  // The texture to draw, or the null handle when there is no library or it lacks the entry.
  TTexture LookupTexture() const;
  // Counts one drawn sprite in the engine's DrawCount.
  void NoteDrawn();

  float FX = 200.0f;
  float FY = 200.0f;
  std::int32_t FZ = 0;
  std::string FName;
  std::string FImageName;
  std::int32_t FPatternIndex = 0;

private:
  template <class T, class... Args>
  friend T* NewSprite(TSprite* AParent, Args&&... args);
  friend class TSpriteEngine;
  friend class TDrawListBatch;

  // Draw-list places collected while a TDrawListBatch of this sprite lives.
  struct TDrawBatch {
    int Depth = 0;
    // Placed one by one from now on: a collected place could differ from the one-by-one place.
    bool OneByOne = false;
    // The draw list still holds entries of children that wait for a new place.
    bool Stale = false;
    // Children placed as Z 1 whose Z reads 0 (a new sprite): the one-by-one search reads them as 0.
    std::int32_t Unplaced = 0;
    std::uint64_t Sequence = 0;
    std::vector<TSprite*> Pending;
  };

  void Adopt(std::unique_ptr<TSprite> Child);
  // Takes the child out of the lists without destroying it (the lists it has not left yet).
  void Detach(TSprite* Child);
  void FreeChild(TSprite* Child);
  // Gives every collected child its place in the draw list.
  void SettleDrawList() const;
  // Before Z is stored without a new place: collected places are settled, and later ones placed
  // one by one.
  void StoreZDirectly(std::int32_t Value);
  bool PlacedAsNew() const { return FZSet && FZ == 0 && FDrawKey == 1; }

  TSpriteEngine* FEngine = nullptr;
  TSprite* FParent = nullptr;
  std::vector<std::unique_ptr<TSprite>> FSpriteList;
  mutable std::vector<TSprite*> FDrawList;
  mutable std::unique_ptr<TDrawBatch> FBatch;
  std::uint64_t FDrawSequence = 0;  // when the place was last written, inside a batch
  std::int32_t FDrawKey = 0;        // the Z value the sprite was placed by in the parent's draw list
  bool FDeadMark = false;
  bool FZSet = false;
  bool FDrawPending = false;     // waits in the parent's batch for its place
  bool FLeftSpriteList = false;  // already taken out of the parent's child list by its freer
  bool FLeftDrawList = false;    // already taken out of the parent's draw list by its freer
};

// While it lives, the draw-list places of Parent's children (Z writes, and the places of new
// children) are collected and settled in one pass when it ends, or earlier when the draw list is
// read, instead of each one being searched, erased and inserted at once. The order is the one that
// placing them one by one gives; where a collected place could differ from that, the batch settles
// what it holds and places the rest one by one. Batches of one parent nest.
class TDrawListBatch {
public:
  explicit TDrawListBatch(TSprite* Parent);
  ~TDrawListBatch();
  TDrawListBatch(const TDrawListBatch&) = delete;
  TDrawListBatch& operator=(const TDrawListBatch&) = delete;

private:
  TSprite* FParent;
};

// Makes a sprite of class T as a child of AParent, which owns it, and returns it.
template <class T, class... Args>
T* NewSprite(TSprite* AParent, Args&&... args) {
  if (!AParent) throw ESpriteError("A child sprite needs a parent");
  auto owned = std::make_unique<T>(AParent, std::forward<Args>(args)...);
  T* sprite = owned.get();
  TSprite* parent = static_cast<TSprite*>(sprite)->FParent;
  if (!parent) throw ESpriteError("A child sprite needs a parent");
  parent->Adopt(std::move(owned));
  return sprite;
}

// Class filter of the selection operations: is the sprite an instance of a class.
using TSpriteClass = bool (*)(const TSprite*);
template <class T>
bool SpriteIsA(const TSprite* Sprite) {
  return dynamic_cast<const T*>(Sprite) != nullptr;
}

class TSpriteEx : public TSprite {
public:
  explicit TSpriteEx(TSprite* AParent);
  // Leaves its group and the selection first.
  ~TSpriteEx() override;

  void Draw() override;
  void DoDraw() override;
  void Assign(const TSprite& Value) override;

  virtual void SetRed(std::int32_t Value);
  virtual void SetGreen(std::int32_t Value);
  virtual void SetBlue(std::int32_t Value);
  virtual void SetAlpha(std::int32_t Value);
  // Values above 4 become 0.
  virtual void SetDrawMode(std::int32_t Value);
  virtual void SetGroupNumber(std::int32_t Value);
  virtual void SetSelected(bool Value);
  // From (Round(X), Round(Y)) to (Round(X + Width), Round(Y + Height)).
  virtual TRect BoundsRect() const;
  // Records the sprite's position; from the third call on, moves this sprite by the sprite's last
  // change of position, so that it follows one call behind.
  virtual void Attach(TSprite* Sprite);
  virtual void OnMouseEnter() {}
  virtual void OnMouseLeave() {}
  virtual void OnMouseMove() {}
  virtual void OnLMouseDown() {}
  virtual void OnLMouseUp() {}
  virtual void OnRMouseDown() {}
  virtual void OnRMouseUp() {}
  virtual void OnMouseDbClick() {}
  virtual void OnMouseWheelUp() {}
  virtual void OnMouseWheelDown() {}
  virtual void OnMouseDrag() {}

  std::int32_t Red() const { return FRed; }
  std::int32_t Green() const { return FGreen; }
  std::int32_t Blue() const { return FBlue; }
  std::int32_t Alpha() const { return FAlpha; }
  std::int32_t DrawMode() const { return FDrawMode; }
  std::int32_t GroupNumber() const { return FGroupNumber; }
  bool Selected() const { return FSelected; }
  std::int32_t Angle360() const { return FAngle360; }
  // Stores the value and sets Angle to it in radians, when it changes.
  void SetAngle360(std::int32_t Value);
  void SetColor(std::int32_t ARed, std::int32_t AGreen, std::int32_t ABlue, std::int32_t AAlpha);
  void SetColor(std::uint32_t) {}
  // The vertex colour of draw mode 0 (0xAABBGGRR from the low byte of each field).
  std::uint32_t VertexColor() const;
  static float GetDistance(const TSprite* Sprite1, const TSprite* Sprite2);
  void Detach() { FAttachedSprite = nullptr; }
  TSprite* AttachedSprite() const { return FAttachedSprite; }

  // Among this sprite and its descendants that can collide, the highest Z one whose picture
  // rectangle (pattern size scaled, centred on the position, turned by Angle) holds the point.
  TSpriteEx* GetSpriteAt(float AX, float AY);

  // Turning and moving steps; directions are in 1/256 turns (0 up, 64 right).
  // Points Angle at the target.
  void LookAt(float TargetX, float TargetY);
  // Moves Speed units along Direction; with DoLookAt, Angle follows the direction.
  void TowardToAngle(std::int32_t Direction, float Speed, bool DoLookAt);
  // Moves Speed units towards the target (never past it when StopAtPos).
  void TowardToPos(float TargetX, float TargetY, float Speed, bool DoLookAt, bool StopAtPos);
  // Turns the source angle towards the destination angle by RotateSpeed (shorter way round);
  // Angle follows it.
  void RotateToAngle(float DestAngle, float RotateSpeed);
  void RotateToPos(float TargetX, float TargetY, float RotateSpeed);
  // As RotateTo*, then moves MoveSpeed units along the turned source angle.
  void CircleToAngle(float DestAngle, float RotateSpeed, float MoveSpeed);
  void CircleToPos(float TargetX, float TargetY, float RotateSpeed, float MoveSpeed);
  float SrcAngle() const { return FSrcAngle; }
  float DestAngle() const { return FDestAngle; }

  // ActiveRect shifted by the engine's camera, against the module's mouse point or an area.
  bool MouseInRect() const;
  bool SpriteInRect1(const TRect& InArea) const;  // wholly inside the area
  bool SpriteInRect2(const TRect& InArea) const;  // overlapping the area
  // Calls OnMouseEnter / OnMouseLeave when the mouse point enters or leaves ActiveRect.
  void DoMouseEvent();

  float X1 = 0, Y1 = 0, X2 = 10, Y2 = 0, X3 = 10, Y3 = 10, X4 = 0, Y4 = 10;
  bool MirrorX = false;
  bool MirrorY = false;  // stored only
  float CenterX = 0, CenterY = 0;
  bool DoCenter = false;
  std::uint32_t Color1 = 0xFFFFFFFFu, Color2 = 0xFFFFFFFFu, Color3 = 0xFFFFFFFFu, Color4 = 0xFFFFFFFFu;
  float Angle = 0;  // radians, draw mode 1
  float ScaleX = 1.0f, ScaleY = 1.0f;
  TImageType ImageType = itSpriteSheet;
  TRect ActiveRect{0, 0, 0, 0};
  float SpeedX = 0, SpeedY = 0;
  bool CanCollision = false;
  TPoint Offset{0, 0};

private:
  void TurnSource(float RotateSpeed);
  void MoveAlong(float Direction, float Speed);

  std::int32_t FRed = 255, FGreen = 255, FBlue = 255, FAlpha = 255;
  std::int32_t FAngle360 = 0;
  float FSrcAngle = 0, FDestAngle = 0;
  std::int32_t FDrawMode = 0;
  bool FSelected = false;
  std::int32_t FGroupNumber = -1;
  bool FMouseEntered = false;
  bool FMouseDown = false;
  std::vector<float> FPositionListX;
  std::vector<float> FPositionListY;
  TSprite* FAttachedSprite = nullptr;  // never dereferenced
};

// The mouse point tested by TSpriteEx::MouseInRect; nothing in the program writes it.
extern std::int32_t SpriteMouseX;
extern std::int32_t SpriteMouseY;
// Returns this module's variables (the mouse position) to their declared defaults.
void ResetSprites();

class TSpriteEngine : public TSprite {
public:
  using TGroup = std::vector<TSpriteEx*>;

  explicit TSpriteEngine(TSprite* AParent = nullptr);
  // Clears the selection and the groups, then frees every sprite of the tree.
  ~TSpriteEngine() override;

  // DrawCount := 0, then every top-level sprite in draw-list order.
  void Draw() override;
  // Draws only the top-level sprites whose class name is in TypeList (once per listed name).
  void DrawEx(const std::vector<std::string>& TypeList);
  // Frees every sprite of the dead list, last first, until it is empty.
  void Dead();

  virtual void SetGroupCount(std::int32_t Value);
  // The group at Index, or none outside 0 .. GroupCount - 1.
  virtual TGroup* GetGroup(std::int32_t Index);
  std::int32_t GroupCount() const { return FGroupCount; }
  TGroup* Groups(std::int32_t Index) { return GetGroup(Index); }

  TSpriteEx* Select(const TPoint& Point, const std::vector<TSpriteClass>& Filter, bool Add);
  TSpriteEx* Select(const TPoint& Point, bool Add);
  void GroupSelect(const TRect& Area, const std::vector<TSpriteClass>& Filter, bool Add);
  void GroupSelect(const TRect& Area, bool Add);
  void ClearCurrent();
  void ClearGroup(std::int32_t GroupNumber);
  void GroupToCurrent(std::int32_t GroupNumber, bool Add);
  // Files the current selection into the group (after emptying it first unless Add).
  void CurrentToGroup(std::int32_t GroupNumber, bool Add);
  const std::vector<TSpriteEx*>& CurrentSelected() const { return FCurrentSelected; }

  std::int32_t AllCount() const { return FAllCount; }
  std::int32_t DrawCount() const { return FDrawCount; }
  const std::vector<TSprite*>& DeadList() const { return FDeadList; }

  // The camera (the world point at the view's top-left corner); hides the sprite offset.
  float WorldX = 0;
  float WorldY = 0;
  bool ObjectsSelected = false;
  std::int32_t VisibleWidth = 800;
  std::int32_t VisibleHeight = 600;
  bool MouseEvents = false;    // stored only
  std::uint32_t ZCounter = 3;  // stored only
  TGameCanvas Canvas;          // unset draws nothing

private:
  friend class TSprite;
  friend class TSpriteEx;

  // Takes the marked top-level sprites out of the engine's lists in one pass (when there are many)
  // and hands them over, to be freed in the dead list's order.
  std::unordered_map<TSprite*, std::unique_ptr<TSprite>> UnlinkDeadChildren();

  std::int32_t FAllCount = 0;
  std::vector<TSprite*> FDeadList;
  std::int32_t FDrawCount = 0;
  std::int32_t FGroupCount = 0;
  std::vector<std::unique_ptr<TGroup>> FGroups;
  std::vector<TSpriteEx*> FCurrentSelected;
};

class TAnimatedSprite : public TSpriteEx {
public:
  explicit TAnimatedSprite(TSprite* AParent);

  void DoMove(float MoveCount) override;
  void Assign(const TSprite& Value) override;
  // AniCount of at least 1 expected; with none, PatternIndex and AnimPos go to AniStart.
  virtual void SetAnim(const std::string& AniImageName, std::int32_t AniStart, std::int32_t AniCount, float AniSpeed,
                       bool AniLooped, bool DoMirror, bool ADoAnimate, TAnimPlayMode PlayMode);
  virtual void SetAnim(const std::string& AniImageName, std::int32_t AniStart, std::int32_t AniCount, float AniSpeed,
                       bool AniLooped, TAnimPlayMode PlayMode);
  virtual void OnAnimStart() {}
  virtual void OnAnimEnd() {}

  std::int32_t AnimStart() const { return FAnimStart; }
  // Stores the value and moves AnimPos to it, when it changes.
  void SetAnimStart(std::int32_t Value);
  // Trunc(AnimPos) is the last frame.
  bool AnimEnded() const;

  bool DoAnimate = false;
  bool AnimLooped = true;
  std::int32_t AnimCount = 0;
  float AnimSpeed = 0;
  float AnimPos = 0;
  TAnimPlayMode AnimPlayMode = pmForward;

private:
  std::int32_t FAnimStart = 0;
  bool FPingPongMark1 = false;
  bool FPingPongMark2 = false;
};

class TPlayerSprite : public TAnimatedSprite {
public:
  explicit TPlayerSprite(TSprite* AParent);

  virtual void Accelerate();
  virtual void Deccelerate();

  float Speed() const { return FSpeed; }
  // Clamped to MaxSpeed (else to MinSpeed); the velocity follows.
  void SetSpeed(float Value);
  std::int32_t Direction() const { return FDirection; }
  void SetDirection(std::int32_t Value);
  void FlipXDirection();
  void FlipYDirection();
  // X and Y move by the velocity through their writers.
  void UpdatePos(float MoveCount);

  float Acceleration = 0;
  float Decceleration = 0;
  float MinSpeed = 0;
  float MaxSpeed = 0;
  float VelocityX = 0;
  float VelocityY = 0;

protected:
  void UpdateVelocity();

  float FSpeed = 0;
  std::int32_t FDirection = 0;
};

class TJumperSprite : public TPlayerSprite {
public:
  explicit TJumperSprite(TSprite* AParent);

  // The animation step, then one step of jumping or falling (Y only).
  void DoMove(float MoveCount) override;
  void Accelerate() override;
  void Deccelerate() override;

  TJumpState JumpState() const { return FJumpState; }
  // Zeroes VelocityY when the state changes to jsNone or jsFalling.
  void SetJumpState(TJumpState Value);

  std::int32_t JumpCount = 0;
  float JumpSpeed = 0.25f;
  float JumpHeight = 8.0f;
  float MaxFallSpeed = 5.0f;
  bool DoJump = false;

private:
  TJumpState FJumpState = jsNone;
};

class TBackgroundSprite : public TAnimatedSprite {
public:
  explicit TBackgroundSprite(TSprite* AParent);
  ~TBackgroundSprite() override;

  // Draws without culling (nothing, children included, without a picture or when hidden).
  void Draw() override;
  // The cell map, or the picture tiled across the view: WalkCells with a lambda that draws.
  void DoDraw() override;
  // Where the cells go, without drawing: calls Cell once per cell, in drawing order, with the cell's
  // place in view coordinates (the picture is drawn there less Offset). PX and PY are -camera -
  // position rounded half to even; SX and SY are PX and PY modulo the cell size, sign kept.
  //   tiled, tmHorizontal: (SX + W * t, PY) for t = -1 .. NC
  //   tiled, tmVertical:   (PX, SY + H * r) for r = -1 .. NR
  //   tiled, tmFull:       (SX + W * t, SY + H * r), rows r = -1 .. NR, each with t = -1 .. NC
  //   cell map:            (SX + W * col, SY + H * row) for the map's cells in the view, row by row
  // with NC = (W + VisibleWidth) / W + 1 and NR = (H + VisibleHeight) / H + 1. Nothing without an
  // engine, with an empty map or with a cell of no size.
  void WalkCells(const std::function<void(std::int32_t X, std::int32_t Y)>& Cell) const;
  TRect BoundsRect() const override;

  void SetMapSize(std::int32_t AMapWidth, std::int32_t AMapHeight);
  std::int32_t MapWidth() const { return FMapWidth; }
  std::int32_t MapHeight() const { return FMapHeight; }
  void SetMapWidth(std::int32_t Value) { SetMapSize(Value, FMapHeight); }
  void SetMapHeight(std::int32_t Value) { SetMapSize(FMapWidth, Value); }
  // Out of the map: -1 / false on reads; writes are ignored.
  std::int32_t Cells(std::int32_t AX, std::int32_t AY) const;
  void SetCell(std::int32_t AX, std::int32_t AY, std::int32_t Value);
  bool CollisionMap(std::int32_t AX, std::int32_t AY) const;
  void SetCollisionMap(std::int32_t AX, std::int32_t AY, bool Value);
  std::int32_t PixelWidth() const { return FPixelWidth; }
  std::int32_t PixelHeight() const { return FPixelHeight; }

  bool Tiled = false;
  TTileMode TileMode = tmHorizontal;

protected:
  // The corner colours every cell is drawn with: white.
  virtual TColor4 CellColors() const { return gfx::kWhite4; }

private:
  bool InMap(std::int32_t AX, std::int32_t AY) const;

  std::vector<std::uint8_t> FCollisionMap;
  std::vector<std::int32_t> FCellMap;
  std::int32_t FPixelWidth = 0;
  std::int32_t FPixelHeight = 0;
  std::int32_t FMapWidth = 0;
  std::int32_t FMapHeight = 0;
};
