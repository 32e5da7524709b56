// Whole scenes at once: the dead sweep of many top-level sprites (one pass out of the engine's lists)
// and draw-list batches (places collected and settled in one pass) give the same trees, draw order
// and freeing order as placing and freeing the sprites one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/PXT_Sprites.h"

namespace {

using Log = std::vector<std::string>;

class TNamed : public TSprite {
public:
  TNamed(TSprite* AParent, Log* ALog, std::string AName) : TSprite(AParent), FLog(ALog) { SetName(AName); }
  ~TNamed() override {
    if (FLog) FLog->push_back(Name());
    if (OnFree) OnFree();
  }
  std::function<void()> OnFree;

private:
  Log* FLog;
};

TNamed* Make(TSprite* Parent, Log* L, const std::string& Name) { return NewSprite<TNamed>(Parent, L, Name); }

std::vector<std::string> Names(const std::vector<TSprite*>& List) {
  std::vector<std::string> out;
  for (const TSprite* s : List) out.push_back(s->Name());
  return out;
}

std::vector<std::string> Children(const TSprite& Parent) {
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < Parent.Count(); ++i) out.push_back(Parent.Items(i)->Name());
  return out;
}

// --- The dead sweep ------------------------------------------------------------------------------

// A scene of 40 top-level sprites with Z from a small range (many ties), every third tagged 1 and
// kept, some with children; the rest are marked dead in creation order, as a map load does.
struct Scene {
  Log freed;
  std::unique_ptr<TSpriteEngine> engine = std::make_unique<TSpriteEngine>();
  std::vector<TNamed*> sprites;

  Scene() {
    for (int i = 0; i < 40; ++i) {
      TNamed* s = Make(engine.get(), &freed, "s" + std::to_string(i));
      s->SetZ((i * 7) % 5);
      s->Tag = i % 3 == 0 ? 1 : 0;
      if (i % 4 == 1) {
        Make(s, &freed, "s" + std::to_string(i) + ".a");
        Make(s, &freed, "s" + std::to_string(i) + ".b");
      }
      sprites.push_back(s);
    }
  }
  void MarkUntagged() {
    for (std::int32_t i = 0; i < engine->Count(); ++i)
      if (engine->Items(i)->Tag != 1) engine->Items(i)->Dead();
  }
};

TEST(SpriteSceneTest, ASweepOfManyKeepsTheTaggedSpritesInCreationAndZOrder) {
  Scene scene;
  std::vector<std::string> keptOrder, keptDraw, expectedFreed;
  for (TNamed* s : scene.sprites)
    if (s->Tag == 1) keptOrder.push_back(s->Name());
  for (const TSprite* s : scene.engine->DrawList())
    if (s->Tag == 1) keptDraw.push_back(s->Name());
  // Last marked goes first; each sprite's children go right after it (its own destructor runs
  // before the sprite's part frees them), last first.
  std::int32_t keptInTree = 0;
  for (auto it = scene.sprites.rbegin(); it != scene.sprites.rend(); ++it) {
    if ((*it)->Tag == 1) {
      keptInTree += 1 + (*it)->Count();
      continue;
    }
    expectedFreed.push_back((*it)->Name());
    for (std::int32_t c = (*it)->Count() - 1; c >= 0; --c) expectedFreed.push_back((*it)->Items(c)->Name());
  }
  scene.MarkUntagged();
  ASSERT_GE(scene.engine->DeadList().size(), 16u);

  scene.engine->Dead();

  EXPECT_EQ(scene.freed, expectedFreed);
  EXPECT_EQ(Children(*scene.engine), keptOrder);
  EXPECT_EQ(Names(scene.engine->DrawList()), keptDraw);
  EXPECT_TRUE(scene.engine->DeadList().empty());
  EXPECT_EQ(scene.engine->AllCount(), keptInTree);
}

TEST(SpriteSceneTest, ASweepFreesWhatDestructorsMarkAndNestedMarksOnce) {
  Scene scene;
  // s1's child is marked before s1 (freed with it), s5's child after s5 (freed first, on its own).
  scene.sprites[1]->Items(0)->Dead();
  // Freeing s2 marks the kept s3 dead: it goes in the same sweep, right after s2.
  TNamed* kept = scene.sprites[3];
  scene.sprites[2]->OnFree = [kept] { kept->Dead(); };
  scene.MarkUntagged();
  scene.sprites[5]->Items(1)->Dead();

  scene.engine->Dead();

  EXPECT_TRUE(scene.engine->DeadList().empty());
  const auto count = [&](const std::string& name) { return std::count(scene.freed.begin(), scene.freed.end(), name); };
  for (const char* name : {"s1.a", "s1", "s5.b", "s5.a", "s5", "s2", "s3"}) EXPECT_EQ(count(name), 1) << name;
  ASSERT_GE(scene.freed.size(), 3u);
  EXPECT_EQ(scene.freed.front(), "s5.b");  // marked last, freed first, on its own
  const auto at = [&](const std::string& name) { return std::find(scene.freed.begin(), scene.freed.end(), name); };
  EXPECT_EQ(at("s3"), at("s2") + 1);
  std::int32_t inTree = 0;
  for (std::int32_t i = 0; i < scene.engine->Count(); ++i) {
    EXPECT_NE(scene.engine->Items(i)->Name(), "s3");
    inTree += 1 + scene.engine->Items(i)->Count();
  }
  EXPECT_EQ(scene.engine->AllCount(), inTree);
}

TEST(SpriteSceneTest, ClearingFreesLastFirstAndAlsoWhatDestructorsAdd) {
  Log freed;
  TSpriteEngine engine;
  for (int i = 0; i < 5; ++i) Make(&engine, &freed, "c" + std::to_string(i))->SetZ(4 - i);
  // Freeing c2 makes a new top-level sprite: it stands last and goes next.
  auto* c2 = static_cast<TNamed*>(engine.Items(2));
  c2->OnFree = [&] { Make(&engine, &freed, "added"); };

  engine.Clear();

  EXPECT_EQ(freed, (Log{"c4", "c3", "c2", "added", "c1", "c0"}));
  EXPECT_EQ(engine.Count(), 0);
  EXPECT_TRUE(engine.DrawList().empty());
  EXPECT_EQ(engine.AllCount(), 0);
}

// --- Draw-list batches -----------------------------------------------------------------------------

// One step of a script run on a parent: make a child, write a child's Z, store Z directly, free one.
struct Op {
  enum Kind { New, SetZ, SetPosZ, Free } kind;
  int index = 0;  // the child, in creation order among the living ones
  std::int32_t z = 0;
};

std::vector<std::string> RunScript(const std::vector<Op>& Script, bool Batched, int Prefilled = 0) {
  Log unused;
  TSpriteEngine engine;
  std::vector<TSprite*> made;
  int next = 0;
  // Children placed before the batch begins.
  for (int i = 0; i < Prefilled; ++i) {
    made.push_back(Make(&engine, nullptr, "p" + std::to_string(i)));
    if (i % 3 != 2) made.back()->SetZ((i * 5) % 7 - 1);
  }
  {
    std::unique_ptr<TDrawListBatch> batch = Batched ? std::make_unique<TDrawListBatch>(&engine) : nullptr;
    for (const Op& op : Script) {
      if (op.kind == Op::New) {
        made.push_back(Make(&engine, nullptr, "n" + std::to_string(next++)));
        continue;
      }
      if (made.empty()) continue;
      TSprite* s = made[static_cast<std::size_t>(op.index) % made.size()];
      if (op.kind == Op::SetZ) s->SetZ(op.z);
      if (op.kind == Op::SetPosZ) s->SetPos(s->X(), s->Y(), op.z);
      if (op.kind == Op::Free) {
        made.erase(std::find(made.begin(), made.end(), s));
        s->Free();
      }
    }
  }
  return Names(engine.DrawList());
}

TEST(SpriteSceneTest, ABatchGivesTheOrderOfPlacingOneByOne) {
  const std::vector<std::pair<const char*, std::vector<Op>>> cases = {
      {"new sprites and ties",
       {{Op::New}, {Op::New}, {Op::New}, {Op::SetZ, 0, 5}, {Op::SetZ, 1, 5}, {Op::SetZ, 2, 3}, {Op::New}}},
      {"a sprite written twice moves behind its new equals",
       {{Op::New}, {Op::New}, {Op::SetZ, 0, 2}, {Op::SetZ, 1, 2}, {Op::SetZ, 0, 9}, {Op::SetZ, 0, 2}}},
      {"Z 0 among new sprites that read 0",
       {{Op::New}, {Op::New}, {Op::SetZ, 1, 1}, {Op::New}, {Op::SetZ, 0, -1}, {Op::SetZ, 2, 0}, {Op::New}}},
      {"a Z stored directly", {{Op::New}, {Op::New}, {Op::SetPosZ, 0, 7}, {Op::New}, {Op::SetZ, 1, 3}}},
      {"freed while waiting", {{Op::New}, {Op::New}, {Op::SetZ, 0, 4}, {Op::Free, 0}, {Op::New}, {Op::SetZ, 1, -2}}},
  };
  for (const auto& [name, script] : cases) {
    EXPECT_EQ(RunScript(script, true), RunScript(script, false)) << name;
    EXPECT_EQ(RunScript(script, true, 9), RunScript(script, false, 9)) << name << ", with earlier children";
  }
}

TEST(SpriteSceneTest, ABatchMatchesOneByOnePlacingOverRandomScripts) {
  std::mt19937 random(20240601);
  for (int round = 0; round < 300; ++round) {
    std::vector<Op> script;
    const int length = 5 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) {
      const unsigned pick = random() % 20;
      const auto index = static_cast<int>(random() % 64);
      const auto z = static_cast<std::int32_t>(random() % 7) - 2;
      if (pick < 8)
        script.push_back({Op::New});
      else if (pick < 17)
        script.push_back({Op::SetZ, index, z});
      else if (pick < 18)
        script.push_back({Op::SetPosZ, index, z});
      else
        script.push_back({Op::Free, index});
    }
    const int prefilled = static_cast<int>(random() % 8);
    ASSERT_EQ(RunScript(script, true, prefilled), RunScript(script, false, prefilled)) << "round " << round;
  }
}

TEST(SpriteSceneTest, ReadingTheDrawListInsideABatchSettlesItAndBatchesNest) {
  TSpriteEngine engine;
  TSprite* a = Make(&engine, nullptr, "a");
  TSprite* b = Make(&engine, nullptr, "b");
  TDrawListBatch outer(&engine);
  {
    TDrawListBatch inner(&engine);
    a->SetZ(3);
    b->SetZ(2);
    EXPECT_EQ(Names(engine.DrawList()), (std::vector<std::string>{"b", "a"}));
    a->SetZ(1);
  }
  TSprite* c = Make(&engine, nullptr, "c");
  c->SetZ(2);
  EXPECT_EQ(Names(engine.DrawList()), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
