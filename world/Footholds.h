#pragma once
// Footholds: the walkable segments of the current map (floors, slopes and walls), the searches every
// walking actor makes against them, and a debug overlay of the segments.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/PXT_TypesEx.h"

class TFoothold {
public:
  TFoothold(TPoint AP1, TPoint AP2, std::int32_t AID) : P1(AP1), P2(AP2), FID(AID) {}
  virtual ~TFoothold() = default;

  std::int32_t X1() const { return P1.X; }
  std::int32_t Y1() const { return P1.Y; }
  std::int32_t X2() const { return P2.X; }
  std::int32_t Y2() const { return P2.Y; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t Value) { FID = Value; }
  std::int32_t NextID() const { return FNextID; }
  void SetNextID(std::int32_t Value) { FNextID = Value; }
  std::int32_t PrevID() const { return FPrevID; }
  void SetPrevID(std::int32_t Value) { FPrevID = Value; }
  std::int32_t Z() const { return FZ; }
  void SetZ(std::int32_t Value) { FZ = Value; }
  std::int32_t PlatformID() const { return FPlatformID; }
  void SetPlatformID(std::int32_t Value) { FPlatformID = Value; }
  TFoothold* Prev() const { return FPrev; }
  void SetPrev(TFoothold* Value) { FPrev = Value; }
  TFoothold* Next() const { return FNext; }
  void SetNext(TFoothold* Value) { FNext = Value; }

  // A vertical segment.
  bool IsWall() const { return P1.X == P2.X; }

  TPoint P1;
  TPoint P2;

private:
  std::int32_t FID;
  std::int32_t FNextID = 0;
  std::int32_t FPrevID = 0;
  std::int32_t FZ = 0;
  std::int32_t FPlatformID = 0;
  TFoothold* FPrev = nullptr;
  TFoothold* FNext = nullptr;
};

class TFootholdTree {
public:
  TFootholdTree() = default;
  // Frees the footholds and empties both abscissa lists.
  virtual ~TFootholdTree();
  TFootholdTree(const TFootholdTree&) = delete;
  TFootholdTree& operator=(const TFootholdTree&) = delete;

  // Rebuilds FootholdTree (made on first use) and both abscissa lists from MapRoot's "foothold".
  static void CreateFHs();

  // Appends F; the tree owns it from now on.
  void Insert(std::unique_ptr<TFoothold> F);

  // The point straight below Pos on the nearest non-wall foothold at or below it (ends of a
  // foothold's x-range included; equal heights go to the earlier foothold), FH becoming that
  // foothold. (99999, 99999) when there is none: FH is then the last foothold examined whose range
  // holds Pos.X, or stays as it was when no range holds it.
  TPoint FindBelow(TPoint Pos, TFoothold*& FH) const;
  // The nearest wall drawn downwards at or left of P whose height range holds P.Y; none without.
  TFoothold* FindWallR(TPoint P) const;
  // The nearest wall drawn upwards at or right of P whose height range holds P.Y; none without.
  TFoothold* FindWallL(TPoint P) const;
  // Every segment as a two-pixel line (0xFFFF0000) on GameCanvas, shifted by the main engine's
  // camera.
  void DrawFootHolds() const;

  // The footholds in map node order: layer by layer, group by group, foothold by foothold.
  std::vector<std::unique_ptr<TFoothold>> FHs;
};

// Found no ground below: FindBelow answers this in both coordinates.
inline constexpr std::int32_t NoFootholdBelow = 99999;

// The tree of the map loaded last; made by the first CreateFHs.
extern std::unique_ptr<TFootholdTree> FootholdTree;
// Every foothold's X1, and every foothold's X2, of the current map, sorted ascending.
extern std::vector<std::int32_t> FootholdX1List;
extern std::vector<std::int32_t> FootholdX2List;
// Changes with every CreateFHs: actors that outlive a map load hold it beside their foothold
// pointers and look their ground up again when it no longer matches.
extern std::uint32_t FootholdTreeSerial;
