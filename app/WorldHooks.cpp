/*
 * Plugs the map module's globals into the shell's and the scene's hook tables, so the shell and
 * the frame loop reach the world only through these lambdas. Most hooks read or write shared
 * globals (LocalPlayer, SpriteEngine, LayerEngines, PortalList, the bounds and display flags) when
 * they are called, not when they are installed. Each hook checks that its engine or player exists
 * before using it, so calls made before a map is loaded do nothing or return empty values.
 */
#include "app/WorldHooks.h"

#include <memory>

#include "app/MainForm.h"
#include "core/Global.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQIMGFile.h"
#include "platform/sound/SoundOutput.h"
#include "world/ChatBalloon.h"
#include "world/Companions.h"
#include "world/Footholds.h"
#include "world/MapBack.h"
#include "world/MapPortal.h"
#include "world/Mob2.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"
#include "world/TolloMap.h"

void ConnectWorld(TShellHooks& Shell, TSceneHooks& Scene) {
  Shell.LoadMap = [](const std::string& ID) { LoadMap(ID); };
  Shell.PlaceAvatar = [](TCameraPoint S) {
    if (!LocalPlayer) return;
    LocalPlayer->PlaceAtSpawn(static_cast<float>(S.X), static_cast<float>(S.Y));
    // The companions are placed at the player's position after PlaceAtSpawn, so they land where
    // the avatar actually ended up.
    PlaceCompanionsAtLoad(LocalPlayer->X(), LocalPlayer->Y());
  };
  Scene.RefillMobs = RefillMapMobs;
  Scene.StandUp = StandUpFromChair;
  Shell.LoadEffectLists = [](TGameArchives&) {
    TSetEffect::LoadList();
    TItemEffect::LoadList();
    TTamingMob::LoadSaddleList();
  };
  // The local player's chat balloon follows the avatar's head.
  ChatRingAnchorSource = [] {
    TChatRingAnchor anchor;
    if (LocalPlayer) {
      anchor.X = LocalPlayer->X();
      anchor.Y = LocalPlayer->Y();
      anchor.Z = LocalPlayer->Z();
      anchor.BrowPos = LocalPlayer->BrowPos;
    }
    anchor.BodyRelMove = BodyRelMove;
    return anchor;
  };
  Shell.SpawnPoint = []() -> std::optional<TCameraPoint> {
    // The first portal of type 0 is the spawn point; a map without one yields nullopt.
    for (const TPortalInfo& portal : PortalList) {
      if (portal.PortalType == 0) return TCameraPoint{static_cast<double>(portal.X), static_cast<double>(portal.Y)};
    }
    return std::nullopt;
  };
  Shell.SetEngineVisibleSize = [](TSize Size) {
    // The main engine and both layer engines get the same visible size; those not yet created are
    // skipped.
    for (TSpriteEngine* engine : {SpriteEngine.get(), LayerEngines[0].get(), LayerEngines[1].get()}) {
      if (!engine) continue;
      engine->VisibleWidth = Size.Width;
      engine->VisibleHeight = Size.Height;
    }
  };
  Shell.DisplaySizeChanged = [](TSize, int OffsetY) {
    DisplayOffsetY = OffsetY;
    // The back layers are only flagged here, to be laid out again at the new offset.
    RepositionBacks = true;
  };
  Shell.DecodeCanvas = [](TXQIMGEntry* Canvas) {
    return Canvas && Canvas->Canvas() ? Canvas->Canvas()->DumpBmp() : QImage();
  };
  Shell.SetMusicMuted = [](bool Muted) {
    // The whole sound output pauses and resumes, also while no music stream exists yet.
    if (Muted) {
      if (BgmPlayer)
        BgmPlayer->Mute();
      else
        PauseSoundOutput();
    } else {
      if (BgmPlayer)
        BgmPlayer->ReStart();
      else
        ResumeSoundOutput();
    }
  };

  // A portal's load goes through the shell's load, as LOAD MAP does, so that everything that plugs
  // into a load (the in-game windows' redraw for the new map) follows it too.
  Scene.ServePendingLoad = [&Shell] {
    // Does nothing unless a reload is pending; the flag is cleared after the load, whether it
    // succeeds or throws.
    if (!ReloadMap) return;
    try {
      if (Shell.LoadMap) Shell.LoadMap(CurrentMapID);
    } catch (...) {
      // A map that cannot be loaded is reported once, not at every following step.
      ReloadMap = false;
      // The exception is rethrown after the flag is cleared, so the caller still sees the failure.
      throw;
    }
    ReloadMap = false;
  };
  Scene.MoveMainEngine = [] {
    if (!SpriteEngine) return;
    // Dead runs before Move on each step, with a fixed step of 1.0.
    SpriteEngine->Dead();
    SpriteEngine->Move(1.0f);
  };
  Scene.MoveLayerEngines = [] {
    for (auto& engine : LayerEngines) {
      if (engine) engine->Move(1.0f);
    }
  };
  Scene.GetWorld = [] {
    // Before the main engine exists the camera reads as a default point.
    return SpriteEngine ? TCameraPoint{SpriteEngine->WorldX, SpriteEngine->WorldY} : TCameraPoint{};
  };
  Scene.SetWorld = [](TCameraPoint P) {
    if (!SpriteEngine) return;
    SpriteEngine->WorldX = static_cast<float>(P.X);
    SpriteEngine->WorldY = static_cast<float>(P.Y);
  };
  Scene.MapBounds = []() -> std::optional<TMapBounds> {
    // Before a map is loaded there are no bounds to clamp the camera to.
    if (!MapLoaded) return std::nullopt;
    return TMapBounds{static_cast<double>(BoundLeft), static_cast<double>(BoundTop), static_cast<double>(BoundRight),
                      static_cast<double>(BoundBottom)};
  };
  // A single snapshot is shared by the hook and its copies; each call refreshes it from the
  // globals and returns the same pointer, so a pointer from an earlier call shows the latest
  // values.
  auto display = std::make_shared<TSceneDisplay>();
  Scene.Display = [display]() -> const TSceneDisplay* {
    TSceneDisplay& d = *display;
    d.MapLoaded = MapLoaded;
    d.MapMobCount = MapMobCount;
    d.ShowBack = ShowBack;
    d.ShowFront = ShowFront;
    d.PortalFading = PortalFading;
    d.ShowFoothold = ShowFoothold;
    d.ShowBgmName = ShowBgmName;
    d.ShowUI = ShowUI;
    d.ShowScrollingBar = ShowScrollingBar;
    d.UIStyle = static_cast<std::uint8_t>(UIStyle);
    d.FadeAlpha = FadeAlpha;
    d.BgmName = BgmName;
    d.BannerText = BannerText;
    return &d;
  };
  // The three draw hooks are separate so the frame loop can order them: back layer, main engine,
  // front layer.
  Scene.DrawBackLayer = [] {
    if (LayerEngines[0]) LayerEngines[0]->Draw();
  };
  Scene.DrawMainEngine = [] {
    if (SpriteEngine) SpriteEngine->Draw();
  };
  Scene.DrawFrontLayer = [] {
    if (LayerEngines[1]) LayerEngines[1]->Draw();
  };
  Scene.DrawFootholds = [] {
    if (FootholdTree) FootholdTree->DrawFootHolds();
  };
}
