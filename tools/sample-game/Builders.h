#pragma once
// Shared pieces of the sample game writers: the edition context, pictures as canvas nodes (with
// repeated pictures written as UOL links), sounds, and one builder per archive.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SampleArt.h"
#include "core/KeyHandler.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/CanvasEncoder.h"
#include "tools/xqwrite/ImgWriter.h"

namespace sample_game::detail {

// Pixel formats used by the folder.
enum PixelFormat : std::int32_t {
  kArgb4444 = 1,
  kArgb8888 = 2,
  kRgb565 = 513,
  kDxt3 = 1026,
  kDxt5 = 2050,
};

// The edition the archives are written for.
struct Edition {
  explicit Edition(std::uint32_t iv);
  std::uint32_t iv = 0;
  TKeyStream key;        // empty for iv 0
  bool olderUI = false;  // the UI archive of the older in-game style (no UIWindow4.img, no game screen)
  const TKeyStream* Key() const { return key.empty() ? nullptr : &key; }
  // The .img bytes of Root with this edition's key.
  std::vector<std::uint8_t> Img(const xqwrite::ImgNode& root) const;
};

// How a picture is stored.
struct Storage {
  std::int32_t format = kArgb8888;
  xqwrite::BlockForm form = xqwrite::BlockForm::Zlib;
};
// The two storages most pictures use: 32-bit and 16-bit colour, zlib-compressed.
inline const Storage kPlain{kArgb8888};
inline const Storage kSmall{kArgb4444};

// A canvas node for Picture under Parent: origin, map/* anchors, the other vectors, z and delay.
xqwrite::ImgNode& AddPicture(const Edition& edition, xqwrite::ImgNode& parent, const std::string& name,
                             const sample_art::Picture& picture, Storage storage = {});

// A canvas node that links to another canvas (child "_inlink" with a path from the .img root, or
// "_outlink" with a full archive path), with its own origin, as the format stores such pictures.
xqwrite::ImgNode& AddLinkedPicture(const Edition& edition, xqwrite::ImgNode& parent, const std::string& name,
                                   const std::string& linkName, const std::string& target, QPoint origin);

// Writes the pictures of one .img; a picture equal to one written before in the same .img becomes a
// UOL link to it, as the format stores shared frames.
class PictureWriter {
public:
  explicit PictureWriter(const Edition& edition) : edition_(edition) {}
  // Adds Picture as child Name of Parent, whose slash path from the .img root is ParentPath.
  void Add(xqwrite::ImgNode& parent, const std::string& parentPath, const std::string& name,
           const sample_art::Picture& picture, Storage storage = {});

private:
  const Edition& edition_;
  std::map<std::vector<std::uint8_t>, std::string> written_;  // picture fingerprint -> path
};

// The UOL text that leads from the parent ParentPath to the node Target (paths from the .img root).
std::string RelativeLink(const std::string& parentPath, const std::string& target);

// Generated sounds, as MP3 bytes.
std::vector<std::uint8_t> Tune(const std::string& name);    // "Meadow", "Town", "Hollow"
std::vector<std::uint8_t> Effect(const std::string& name);  // "Portal", "Damage", "Die", "Attack", "Bog Bubble"

// A map's names in String.xq/Map.img/<region>/<id>.
struct MapName {
  std::string region, id, mapName, streetName;
};
std::vector<MapName> MapNames();

// The skills the skill picker offers from the sample's Skill archive, by name, in the order of their
// books (the in-game skill window lists these).
std::vector<std::string> PickerSkillNames();

// Archive builders: each fills the root of one archive.
void BuildString(const Edition& e, xqwrite::WriterDir& root);
void BuildMap(const Edition& e, xqwrite::WriterDir& root);
void BuildMob(const Edition& e, xqwrite::WriterDir& root);
void BuildNpc(const Edition& e, xqwrite::WriterDir& root);
void BuildSound(const Edition& e, xqwrite::WriterDir& root);
void BuildCharacter(const Edition& e, xqwrite::WriterDir& root);
void BuildBase(const Edition& e, xqwrite::WriterDir& root);
void BuildUI(const Edition& e, xqwrite::WriterDir& root);
void BuildReactor(const Edition& e, xqwrite::WriterDir& root);
void BuildEffect(const Edition& e, xqwrite::WriterDir& root);
void BuildSkill(const Edition& e, xqwrite::WriterDir& root);
void BuildItem(const Edition& e, xqwrite::WriterDir& root);
void BuildMorph(const Edition& e, xqwrite::WriterDir& root);
void BuildEtc(const Edition& e, xqwrite::WriterDir& root);
// The in-game window chrome of the UI archive (Basic.img, UIWindow4.img).
void AddUISkins(const Edition& e, xqwrite::WriterDir& root);
// The game-style screen of the UI archive (StatusBar3.img, UIWindow2.img) and the mini map marks of
// MapHelper.img.
void AddGameScreenSkins(const Edition& e, xqwrite::WriterDir& root);
void AddMiniMapMarks(PictureWriter& w, xqwrite::ImgNode& mapHelper);
// The character-info window's skins under UIWindow2.img's root node and GuildUI.img; the world
// maps of the Map archive (its WorldMap directory).
void AddCharacterWindowSkins(const Edition& e, PictureWriter& w, xqwrite::ImgNode& window2, xqwrite::WriterDir& root);
void AddWorldMaps(const Edition& e, xqwrite::WriterDir& root);

// Name tags, item effects and the items that carry them (each adds its files to the archive's root,
// and its entries to the nodes of shared .img files that the caller writes afterwards).
void AddAdornmentStrings(xqwrite::WriterDir& root, const Edition& e, xqwrite::ImgNode& consume,
                         xqwrite::ImgNode& eqpRoot);
void AddAdornmentCharacter(xqwrite::WriterDir& root, const Edition& e);
void AddAdornmentUI(xqwrite::WriterDir& root, const Edition& e, xqwrite::ImgNode& balloon);
// Writes "SetEff.img" and "ItemEff.img".
void AddAdornmentEffect(xqwrite::WriterDir& root, const Edition& e, xqwrite::ImgNode& basic);
void AddAdornmentItem(xqwrite::WriterDir& root, const Edition& e);
void AddAdornmentEtc(xqwrite::WriterDir& root, const Edition& e);

// Pets with their equipment and tag skins, mounts, chairs, familiars and androids (each adds its
// files to the archive's root, and its entries to the nodes of shared .img files).
void AddCompanionStrings(xqwrite::WriterDir& root, const Edition& e, xqwrite::ImgNode& consume,
                         xqwrite::ImgNode& eqpRoot);
void AddCompanionEtc(xqwrite::WriterDir& root, const Edition& e);
void AddCompanionCharacter(xqwrite::WriterDir& root, const Edition& e);
void AddCompanionItem(xqwrite::WriterDir& root, const Edition& e);
// The chairs' names, among the Install items' names of String.xq/Ins.img.
void AddCompanionInstallNames(xqwrite::ImgNode& ins);
// The pet tag skins, under NameTag.img's "pet".
void AddCompanionTagSkins(const Edition& e, xqwrite::ImgNode& tags);

// Androids (Character.xq/Android, Etc.xq/Android, their names) and morph potions (Item.xq/Consume/
// 0221.img, their names, one more Morph file).
void AddTransformationStrings(xqwrite::ImgNode& consume, xqwrite::ImgNode& eqpRoot);
void AddTransformationCharacter(xqwrite::WriterDir& root, const Edition& e);
void AddTransformationItem(xqwrite::WriterDir& root, const Edition& e);
void AddTransformationMorphs(xqwrite::WriterDir& root, const Edition& e);
void AddTransformationEtc(xqwrite::WriterDir& root, const Edition& e);
// Equipment of every kind the avatar builder offers, and its names.
void AddWardrobeCharacter(xqwrite::WriterDir& root, const Edition& e);
void AddWardrobeStrings(xqwrite::ImgNode& eqpRoot);

// Pictures drawn here for data the picture library does not cover.
std::map<std::string, sample_art::Picture> BalloonSlices(QColor fill, QColor outline);  // nw n ne w c e sw s se arrow
sample_art::Frames SwordTrail();                                                        // a swing after-image, 3 frames
sample_art::Frames HitSpark();                                                          // a skill hit burst, 3 frames
sample_art::Picture SkillIcon();                                                        // 32 x 32, origin (0, 32)
sample_art::Picture SkillIcon(QColor from, QColor to);  // the same with another background
sample_art::Frames SkillBall();                         // a glowing bolt thrown ahead, 4 frames
sample_art::Frames SkillBurst(QColor colour);           // a ring of light around the caster, 4 frames
sample_art::Frames GroundFlame(int variant);            // flames standing on the ground, 3 frames
// The digits of a damage skin: the basic digits of Colour with red and green swapped.
sample_art::Frames SkinDigits(sample_art::DigitColour colour, int variant);

}  // namespace sample_game::detail
