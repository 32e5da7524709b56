// The sprite tree and its engine: draw order by Z, the dead sweep, moving, culling, collisions,
// groups and selection. No graphics device is needed: DoDraw is observed through a log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PXT_Sprites.h"

namespace {

using Log = std::vector<std::string>;

// A sprite that writes what happens to it into a shared log.
class TProbe : public TSpriteEx {
public:
  // SetName copies the label into Name(), so Names(), the "hit" log lines and Assign's copied name
  // all show this label.
  TProbe(TSprite* AParent, Log* ALog, std::string ALabel) : TSpriteEx(AParent), FLog(ALog), FLabel(std::move(ALabel)) {
    SetName(FLabel);
  }
  // Logging "free <label>" in the destructor is how the tests see when the tree deletes a sprite.
  // The FLog check lets a probe be built without a log.
  ~TProbe() override {
    if (FLog) FLog->push_back("free " + FLabel);
  }
  // The base step runs before the log entry and the hook, so the hook sees the sprite already
  // moved. A hook may change the tree, as the Move tests do.
  void DoMove(float MoveCount) override {
    TSpriteEx::DoMove(MoveCount);
    if (FLog) FLog->push_back("move " + FLabel);
    if (OnMove) OnMove(this);
  }
  // No drawing is done. The log line only records that the engine reached this sprite, which is
  // what the draw-order and culling tests count.
  void DoDraw() override {
    if (FLog) FLog->push_back("draw " + FLabel);
  }
  // Logs "hit <self>><other>", so each side of a hit leaves its own line, in the order the engine
  // calls them.
  void DoCollision(TSprite* Sprite) override {
    if (FLog) FLog->push_back("hit " + FLabel + ">" + Sprite->Name());
  }
  // Optional per-test hook, called at the end of DoMove with the probe itself.
  std::function<void(TProbe*)> OnMove;

private:
  Log* FLog;
  std::string FLabel;
};

// TPlayer and TPet add nothing but a distinct dynamic type, which ClassName, DrawEx and SpriteIsA
// tell apart.
class TPlayer : public TProbe {
  using TProbe::TProbe;
};
class TPet : public TProbe {
  using TProbe::TProbe;
};

// Maps a sprite list to names so the tests can compare order as plain strings.
std::vector<std::string> Names(const std::vector<TSprite*>& List) {
  std::vector<std::string> out;
  for (const TSprite* s : List) out.push_back(s->Name());
  return out;
}

// rfind with start position 0 can only match at the front, so this keeps the lines that begin with
// the prefix. For example, "draw a" is kept for "draw" and "move a" is dropped.
Log Only(const Log& log, const std::string& prefix) {
  Log out;
  for (const auto& line : log)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// Each test gets a fresh engine and an empty log. The test's sprites are created under this
// engine.
class SpriteTreeTest : public ::testing::Test {
protected:
  // A null parent means the engine itself, so sprites made without one are top level.
  TProbe* Make(const std::string& label, TSprite* parent = nullptr) {
    return NewSprite<TProbe>(parent ? parent : engine_.get(), &log_, label);
  }
  // log_ is declared before engine_, so it is destroyed after it. The probe destructors that run
  // during engine teardown still have a log to write to.
  Log log_;
  std::unique_ptr<TSpriteEngine> engine_ = std::make_unique<TSpriteEngine>();
};

// --- Draw order ---------------------------------------------------------------------------------

TEST_F(SpriteTreeTest, ZWritesKeepTheDrawListSortedWithStableTies) {
  TProbe* a = Make("a");
  TProbe* b = Make("b");
  TProbe* c = Make("c");
  a->SetZ(5);
  b->SetZ(5);
  c->SetZ(3);
  // c has the lowest Z and comes first. a and b tie at 5 and keep their creation order.
  EXPECT_EQ(Names(engine_->DrawList()), (std::vector<std::string>{"c", "a", "b"}));

  a->SetZ(5);  // the same value: nothing moves
  EXPECT_EQ(Names(engine_->DrawList()), (std::vector<std::string>{"c", "a", "b"}));

  c->SetZ(5);  // a value siblings already have: after all of them
  // A sprite moved to a Z its siblings already hold goes after all of them, not back to its
  // creation slot.
  EXPECT_EQ(Names(engine_->DrawList()), (std::vector<std::string>{"a", "b", "c"}));

  b->SetZ(-7);
  EXPECT_EQ(Names(engine_->DrawList()), (std::vector<std::string>{"b", "a", "c"}));

  engine_->Draw();
  EXPECT_EQ(Only(log_, "draw"), (Log{"draw b", "draw a", "draw c"}));
}

TEST_F(SpriteTreeTest, AFreshSpriteStandsAfterZOneAndBeforeZTwoWhileReadingZero) {
  TProbe* one = Make("one");
  one->SetZ(1);
  TProbe* two = Make("two");
  two->SetZ(2);
  TProbe* fresh = Make("fresh");
  EXPECT_EQ(fresh->Z(), 0);
  // The fresh sprite lands between the Z 1 and Z 2 sprites, although Z() reads 0.
  EXPECT_EQ(Names(engine_->DrawList()), (std::vector<std::string>{"one", "fresh", "two"}));
  fresh->SetZ(0);  // reads 0 already: nothing changes
  EXPECT_EQ(Names(engine_->DrawList()), (std::vector<std::string>{"one", "fresh", "two"}));
  // SetPos with Z stores it without moving the sprite in the list.
  fresh->SetPos(1, 2, 9);
  // SetPos with a Z stores 9 without re-sorting, so the list is no longer ordered by Z here.
  EXPECT_EQ(fresh->Z(), 9);
  EXPECT_EQ(Names(engine_->DrawList()), (std::vector<std::string>{"one", "fresh", "two"}));
}

TEST_F(SpriteTreeTest, ChildrenDrawAfterTheirParentInTheirOwnZOrder) {
  TProbe* parent = Make("p");
  TProbe* c1 = Make("c1", parent);
  TProbe* c2 = Make("c2", parent);
  c1->SetZ(10);
  c2->SetZ(-10);
  EXPECT_EQ(c1->Engine(), engine_.get());
  EXPECT_EQ(c1->Parent(), parent);
  EXPECT_EQ(parent->Count(), 2);
  // Items follows creation order, while drawing follows Z: c1 is Items(0) but draws after c2.
  EXPECT_EQ(parent->Items(0), c1);
  // AllCount covers the whole tree, children included: one parent plus two children gives 3.
  EXPECT_EQ(engine_->AllCount(), 3);
  engine_->Draw();
  EXPECT_EQ(Only(log_, "draw"), (Log{"draw p", "draw c2", "draw c1"}));
  EXPECT_EQ(engine_->DrawCount(), 3);
}

TEST_F(SpriteTreeTest, ItemsOutsideTheListFail) {
  TProbe* lone = Make("lone");
  try {
    lone->Items(0);
    FAIL() << "no error";
  } catch (const ESpriteError& e) {
    // The message carries the bad index in parentheses.
    EXPECT_STREQ(e.what(), "Index of the list exceeds the range. (0)");
  }
  Make("child", lone);
  EXPECT_THROW(lone->Items(1), ESpriteError);
  EXPECT_THROW(lone->Items(-1), ESpriteError);
  // NewSprite refuses a null parent, but a TSprite can still be constructed directly with one, as
  // the orphan shows.
  EXPECT_THROW(NewSprite<TSprite>(nullptr), ESpriteError);
}

// --- Moving and the dead sweep -------------------------------------------------------------------

TEST_F(SpriteTreeTest, MoveRunsParentsBeforeChildrenAndStopsAtUnmovedSprites) {
  TProbe* a = Make("a");
  Make("a1", a);
  TProbe* b = Make("b");
  Make("b1", b);
  // With Moved off, b and its child b1 are both skipped.
  b->Moved = false;
  // A sprite made during the step is not moved in that step.
  a->OnMove = [&](TProbe* self) {
    self->OnMove = nullptr;
    Make("late");
  };
  engine_->Move(1.0f);
  // "late" was made inside this step and is not moved until the next one.
  EXPECT_EQ(Only(log_, "move"), (Log{"move a", "move a1"}));
  log_.clear();
  engine_->Move(1.0f);
  EXPECT_EQ(Only(log_, "move"), (Log{"move a", "move a1", "move late"}));
}

TEST_F(SpriteTreeTest, ASpriteMarkingItselfDeadStillDrawsAndIsFreedAtTheNextSweep) {
  TProbe* keeper = Make("keeper");
  TProbe* doomed = Make("doomed");
  doomed->OnMove = [](TProbe* self) {
    self->Dead();
    self->Dead();  // queued once
  };
  // Sweeping an empty dead list frees nothing.
  engine_->Dead();
  engine_->Move(1.0f);
  // Two Dead calls queue the sprite only once.
  ASSERT_EQ(engine_->DeadList().size(), 1u);
  EXPECT_TRUE(doomed->IsDead());
  engine_->Draw();
  // A sprite marked dead keeps drawing until the next sweep.
  EXPECT_EQ(Only(log_, "draw"), (Log{"draw keeper", "draw doomed"}));
  EXPECT_TRUE(Only(log_, "free").empty());

  // The sweep deletes the queued sprite and unlinks it from the child list, the draw list and the
  // tree count.
  engine_->Dead();
  EXPECT_EQ(Only(log_, "free"), (Log{"free doomed"}));
  EXPECT_TRUE(engine_->DeadList().empty());
  EXPECT_EQ(engine_->Count(), 1);
  EXPECT_EQ(engine_->Items(0), keeper);
  EXPECT_EQ(engine_->AllCount(), 1);
  EXPECT_EQ(Names(engine_->DrawList()), (std::vector<std::string>{"keeper"}));
}

TEST_F(SpriteTreeTest, AParentAndChildBothMarkedAreEachFreedOnce) {
  // Both marking orders are tried because the child is freed with its marked parent while the
  // grandchild is also queued on its own. Each must be freed exactly once either way.
  for (const bool parentFirst : {true, false}) {
    SCOPED_TRACE(parentFirst ? "parent marked first" : "child marked first");
    log_.clear();
    TProbe* parent = Make("parent");
    TProbe* child = Make("child", parent);
    TProbe* grandchild = Make("grandchild", child);
    TProbe* other = Make("other");
    if (parentFirst) {
      parent->Dead();
      grandchild->Dead();
    } else {
      grandchild->Dead();
      parent->Dead();
    }
    other->Dead();
    engine_->Dead();
    Log freed = Only(log_, "free");
    std::sort(freed.begin(), freed.end());
    // Only the set of freed sprites is checked, so the log is sorted first.
    EXPECT_EQ(freed, (Log{"free child", "free grandchild", "free other", "free parent"}));
    EXPECT_TRUE(engine_->DeadList().empty());
    EXPECT_EQ(engine_->Count(), 0);
    EXPECT_EQ(engine_->AllCount(), 0);
  }
}

TEST_F(SpriteTreeTest, FreeingAndClearingLeaveTheParentConsistent) {
  TProbe* a = Make("a");
  TProbe* b = Make("b");
  TProbe* b1 = Make("b1", b);
  Make("b2", b);
  b1->Dead();
  b->Dead();
  a->Free();
  EXPECT_EQ(engine_->Count(), 1);
  // Clear frees b2 before b1, and freeing b1 takes it off the dead list, leaving only b queued.
  b->Clear();  // children last first; a freed sprite leaves the dead list
  EXPECT_EQ(engine_->DeadList(), (std::vector<TSprite*>{b}));
  EXPECT_EQ(Only(log_, "free"), (Log{"free a", "free b2", "free b1"}));
  EXPECT_EQ(b->Count(), 0);
  EXPECT_TRUE(b->DrawList().empty());
  EXPECT_EQ(engine_->AllCount(), 1);
  // Destroying the engine still frees b even though it is on the dead list.
  engine_.reset();  // frees b, which is still queued
  EXPECT_EQ(Only(log_, "free").back(), "free b");

  TSprite orphan(nullptr);
  // A sprite with no engine has no dead list, so Dead leaves it unmarked.
  orphan.Dead();  // no engine: nothing happens
  EXPECT_FALSE(orphan.IsDead());
}

// --- Culling ------------------------------------------------------------------------------------

struct CullCase {
  const char* what;
  float x, y;
  bool drawn;
};

TEST_F(SpriteTreeTest, CullingUsesTheVisibleRectangleEdges) {
  engine_->WorldX = 100;
  engine_->WorldY = 50;
  engine_->VisibleWidth = 800;
  engine_->VisibleHeight = 600;
  // The visible area spans x 100 to 900 and y 50 to 650. A 64-wide sprite at x 36 ends exactly at
  // 100 and is culled, as is one starting exactly at 900. Edges that only touch the area are
  // excluded, and half a unit inside is drawn.
  const CullCase cases[] = {
      {"left edge exactly", 100 - 64, 60, false}, {"half inside left", 100 - 64 + 0.5f, 60, true},
      {"top edge exactly", 200, 50 - 32, false},  {"half inside top", 200, 50 - 32 + 0.5f, true},
      {"right edge exactly", 900, 60, false},     {"just inside right", 899.5f, 60, true},
      {"bottom edge exactly", 200, 650, false},   {"just inside bottom", 200, 649.5f, true},
  };
  for (const CullCase& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    TProbe* s = Make("s");
    s->Width = 64;
    s->Height = 32;
    s->SetPos(c.x, c.y);
    engine_->Draw();
    EXPECT_EQ(Only(log_, "draw").size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(engine_->DrawCount(), c.drawn ? 1 : 0);
    // The draw offset of TSpriteEx takes part in the test.
    s->Offset = {c.drawn ? -2000 : 0, 0};
    engine_->Draw();
    EXPECT_EQ(engine_->DrawCount(), 0);
    // Each case frees its sprite, so the next case counts a single sprite.
    s->Free();
  }
}

TEST_F(SpriteTreeTest, InvisibleParentsHideChildrenAndCulledParentsDoNot) {
  TProbe* hidden = Make("hidden");
  Make("hiddenchild", hidden);
  hidden->Visible = false;
  TProbe* away = Make("away");
  away->SetPos(-5000, -5000);
  TProbe* shown = Make("shown", away);
  shown->SetPos(10, 10);
  engine_->Draw();
  // An invisible parent hides its child. A parent culled for its position does not: "shown" still
  // draws.
  EXPECT_EQ(Only(log_, "draw"), (Log{"draw shown"}));

  log_.clear();
  // An invisible engine draws nothing at all.
  engine_->Visible = false;
  engine_->Draw();
  EXPECT_TRUE(log_.empty());
}

TEST_F(SpriteTreeTest, DrawExDrawsOnlyTheNamedClassesWithTheirChildren) {
  TPlayer* player = NewSprite<TPlayer>(engine_.get(), &log_, "player");
  NewSprite<TPet>(player, &log_, "petchild");
  NewSprite<TPet>(engine_.get(), &log_, "pet");
  EXPECT_EQ(player->ClassName(), "TPlayer");
  EXPECT_EQ(engine_->ClassName(), "TSpriteEngine");
  engine_->DrawEx({"TPlayer"});
  // The named class is drawn together with its children, even a child of another class.
  EXPECT_EQ(Only(log_, "draw"), (Log{"draw player", "draw petchild"}));
  log_.clear();
  // A class named twice is drawn twice, and "tplayer" matches nothing, so names compare
  // case-sensitively.
  engine_->DrawEx({"TPet", "TPet", "tplayer"});
  EXPECT_EQ(Only(log_, "draw"), (Log{"draw pet", "draw pet"}));
}

// --- Collisions ---------------------------------------------------------------------------------

struct CircleCase {
  int distance;
  bool hit;
};

TEST_F(SpriteTreeTest, CircleCollisionNeedsCentresCloserThanTheRadii) {
  // The radii sum to 10. A distance of 10 misses and 9 hits, so the test is strict.
  for (const CircleCase c : {CircleCase{10, false}, CircleCase{9, true}, CircleCase{0, true}}) {
    SCOPED_TRACE(c.distance);
    log_.clear();
    TProbe* a = Make("a");
    TProbe* b = Make("b");
    for (TProbe* s : {a, b}) {
      s->Collisioned = true;
      s->CollideMode = cmCircle;
      s->CollideRadius = 5;
    }
    a->CollidePos = {100, 100};
    b->CollidePos = {100 + c.distance, 100};
    EXPECT_EQ(a->Collision(b), c.hit);
    // A hit calls DoCollision on both sprites, the caller first.
    EXPECT_EQ(Only(log_, "hit"), (c.hit ? Log{"hit a>b", "hit b>a"} : Log{}));
    a->Free();
    b->Free();
  }
}

TEST_F(SpriteTreeTest, RectQuadrangleAndPolygonCollisions) {
  TProbe* a = Make("a");
  TProbe* b = Make("b");
  a->Collisioned = b->Collisioned = true;

  // No CollideMode is set here, and the rectangles are compared.
  a->CollideRect = {0, 0, 10, 10};
  b->CollideRect = {9, 9, 20, 20};
  EXPECT_TRUE(a->Collision(b));
  // Rectangles that share only an edge do not collide.
  b->CollideRect = {10, 0, 20, 10};  // touching edges only
  EXPECT_FALSE(a->Collision(b));

  // Only a's mode is set, and the quadrangle test still applies, so the caller's mode picks the
  // shape test.
  a->CollideMode = cmQuadrangle;
  a->CollideQuadrangle = {TPointF{0, 0}, TPointF{10, 0}, TPointF{10, 10}, TPointF{0, 10}};
  b->CollideQuadrangle = {TPointF{5, 5}, TPointF{30, 5}, TPointF{30, 30}, TPointF{5, 30}};
  EXPECT_TRUE(a->Collision(b));
  b->CollideQuadrangle = {TPointF{50, 50}, TPointF{60, 50}, TPointF{60, 60}, TPointF{50, 60}};
  EXPECT_FALSE(a->Collision(b));

  a->CollideMode = cmPolygon;
  a->CollidePolygon = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  b->CollidePolygon = {{5, 5}, {20, 5}, {20, 20}, {5, 5}};
  EXPECT_TRUE(a->Collision(b));
  b->CollidePolygon.clear();  // an empty polygon meets nothing
  EXPECT_FALSE(a->Collision(b));
  a->CollidePolygon.clear();
  EXPECT_FALSE(a->Collision(b));
}

TEST_F(SpriteTreeTest, CollisionSkipsUnflaggedAndDeadSpritesAndMeetsEveryTopLevelSprite) {
  TProbe* box = Make("box");
  TProbe* mob1 = Make("mob1");
  TProbe* mob2 = Make("mob2");
  TProbe* ghost = Make("ghost");
  TProbe* inner = Make("inner", mob1);  // not top level: never tried
  for (TProbe* s : {box, mob1, mob2, ghost, inner}) {
    s->Collisioned = true;
    s->CollideRect = {0, 0, 10, 10};
  }
  mob2->Collisioned = false;
  ghost->Dead();
  // With no argument, box is tried against each top-level sprite, itself included, so box>box is
  // logged twice. mob2 is unflagged, ghost is dead and inner is not top level, so none of them is
  // hit.
  box->Collision();
  EXPECT_EQ(Only(log_, "hit"), (Log{"hit box>box", "hit box>box", "hit box>mob1", "hit mob1>box"}));

  log_.clear();
  box->Dead();
  // A dead sprite tries nothing, with or without a target.
  box->Collision();
  EXPECT_FALSE(box->Collision(mob1));
  EXPECT_TRUE(log_.empty());
}

// --- Groups, selection, copying ------------------------------------------------------------------

TEST_F(SpriteTreeTest, GroupsResizeAndForgetFreedMembers) {
  // The engine starts with 10 groups.
  EXPECT_EQ(engine_->GroupCount(), 10);
  engine_->SetGroupCount(3);
  EXPECT_EQ(engine_->GroupCount(), 3);
  EXPECT_NE(engine_->GetGroup(2), nullptr);
  EXPECT_EQ(engine_->GetGroup(3), nullptr);
  EXPECT_EQ(engine_->GetGroup(-1), nullptr);
  // A negative count is ignored and the 3 groups stay.
  engine_->SetGroupCount(-2);
  EXPECT_EQ(engine_->GroupCount(), 3);

  TProbe* a = Make("a");
  TProbe* b = Make("b");
  a->SetGroupNumber(1);
  b->SetGroupNumber(1);
  // Joining group 2 takes b out of group 1.
  b->SetGroupNumber(2);
  EXPECT_EQ(engine_->GetGroup(1)->size(), 1u);
  EXPECT_EQ(engine_->GetGroup(2)->size(), 1u);
  engine_->GroupToCurrent(1, false);
  EXPECT_TRUE(a->Selected());
  EXPECT_TRUE(engine_->ObjectsSelected);
  // With true, the selected sprite leaves group 1 as it joins group 2.
  engine_->CurrentToGroup(2, true);
  EXPECT_EQ(engine_->GetGroup(2)->size(), 2u);
  EXPECT_TRUE(engine_->GetGroup(1)->empty());
  a->Free();  // leaves its group and the selection
  EXPECT_EQ(engine_->GetGroup(2)->size(), 1u);
  EXPECT_TRUE(engine_->CurrentSelected().empty());
  EXPECT_FALSE(engine_->ObjectsSelected);
}

TEST_F(SpriteTreeTest, SelectPicksTheTopmostMatchingSprite) {
  // Select with no sprites throws.
  EXPECT_THROW(engine_->Select({0, 0}, false), ESpriteError);  // no sprites
  TProbe* low = Make("low");
  TPet* high = NewSprite<TPet>(engine_.get(), &log_, "high");
  for (TProbe* s : {low, static_cast<TProbe*>(high)}) {
    s->SetPos(0, 0);
    s->Width = s->Height = 10;
  }
  high->SetZ(5);
  // An empty class list throws rather than returning null.
  EXPECT_THROW(engine_->Select({5, 5}, {}, false), ESpriteError);
  // Both sprites cover the point, and the one with the higher Z is picked.
  EXPECT_EQ(engine_->Select({5, 5}, false), high);
  // A filter that matches nothing returns null and selects nothing.
  EXPECT_EQ(engine_->Select({5, 5}, {&SpriteIsA<TPlayer>}, false), nullptr);
  EXPECT_FALSE(engine_->ObjectsSelected);
  // The rectangle overlaps both 10 by 10 sprites at the origin, so both are selected.
  engine_->GroupSelect(TRect{-5, -5, 1, 1}, false);
  EXPECT_EQ(engine_->CurrentSelected().size(), 2u);
  engine_->ClearCurrent();
  EXPECT_FALSE(low->Selected());
  EXPECT_FALSE(engine_->ObjectsSelected);
}

TEST_F(SpriteTreeTest, AssignCopiesTheFieldsWithoutResorting) {
  TProbe* src = Make("src");
  TProbe* dst = Make("dst");
  src->SetPos(12.5f, -3, 40);
  src->Tag = 1;
  src->Offset = {3, 4};
  src->SetColor(1, 2, 3, 4);
  src->SetDrawMode(1);
  src->MirrorX = true;
  dst->Assign(*src);
  // The name is copied too.
  EXPECT_EQ(dst->Name(), "src");
  EXPECT_EQ(dst->X(), 12.5f);
  EXPECT_EQ(dst->Z(), 40);
  EXPECT_EQ(dst->Tag, 1);
  EXPECT_EQ(dst->Offset, (TPoint{3, 4}));
  // SetColor(1, 2, 3, 4) packs its first argument into the lowest byte, giving 0x04030201.
  EXPECT_EQ(dst->VertexColor(), 0x04030201u);
  EXPECT_EQ(dst->DrawMode(), 1);
  EXPECT_TRUE(dst->MirrorX);
  // dst keeps index 1 in the draw list despite its copied Z of 40.
  EXPECT_EQ(engine_->DrawList()[1], dst);  // Z copied without moving in the list
  dst->SetDrawMode(7);
  // A draw mode of 7 is not kept: it reads back as 0.
  EXPECT_EQ(dst->DrawMode(), 0);
}

TEST(SpriteExTest, AttachFollowsTheAttachedSpriteOneCallBehind) {
  TSpriteEngine engine;
  auto* leader = NewSprite<TSpriteEx>(&engine);
  auto* follower = NewSprite<TSpriteEx>(&engine);
  follower->SetPos(0, 0);
  leader->SetPos(10, 10);
  follower->Attach(leader);
  leader->SetPos(15, 12);
  follower->Attach(leader);
  // The first two calls only record the leader's positions (10,10) and (15,12).
  EXPECT_EQ(follower->X(), 0);  // two positions: no move yet
  leader->SetPos(18, 20);
  follower->Attach(leader);
  // The third call moves the follower by the leader's latest step, (18-15, 20-12) = (3, 8).
  EXPECT_EQ(follower->X(), 3);
  EXPECT_EQ(follower->Y(), 8);
  // The leader at (18,20) and the follower at (3,8) are 15 and 12 apart on each axis.
  EXPECT_FLOAT_EQ(TSpriteEx::GetDistance(leader, follower), std::hypot(15.0f, 12.0f));
}

TEST(SpriteExTest, BoundsRectRoundsHalvesToEven) {
  TSpriteEngine engine;
  auto* s = NewSprite<TSpriteEx>(&engine);
  s->Width = 10;
  s->Height = 4;
  s->SetPos(2.5f, 3.5f);
  // 2.5 rounds to 2 and 3.5 to 4. Adding the size gives a right edge of 12 and a bottom edge of 8.
  EXPECT_EQ(s->BoundsRect(), (TRect{2, 4, 12, 8}));
  s->SetAngle360(180);
  // SetAngle360 stores radians, so 180 degrees becomes pi.
  EXPECT_FLOAT_EQ(s->Angle, 3.14159265f);
}

}  // namespace
