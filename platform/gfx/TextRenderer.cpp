/*
 * Draws single-line text onto a Canvas by rendering each string once with Qt into a white coverage
 * texture, then drawing that texture as a colour-tinted quad. Lookup keys the cache by the font
 * settings, the rendering factor and the text. Entries sit in a list with the most recently used
 * first, and an index maps each key to its list position. Evict drops entries from the back until
 * the new image fits the pixel budget and the count stays below 1024. The cache owns its textures
 * and destroys them on eviction, in ClearCache and on destruction.
 */
#include "platform/gfx/TextRenderer.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace gfx {

namespace {

// Steps outside the tables are clamped to the nearest end. For example, weightStep 4 gives weight
// 400 and widthStep 4 gives stretch 100. The pixel size is rounded and never drops below 1, so
// size 0.3 still yields a 1-pixel font.
QFont MakeFont(const std::string& family, float size, int weightStep, int widthStep) {
  // Eleven weight steps, 4 regular; nine width steps, 4 normal.
  static constexpr std::array<int, 11> kWeights = {100, 200, 300, 350, 400, 500, 600, 700, 800, 900, 950};
  static constexpr std::array<int, 9> kStretches = {50, 62, 75, 87, 100, 112, 125, 150, 200};
  QFont font(QString::fromStdString(family));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  font.setWeight(static_cast<QFont::Weight>(kWeights[std::clamp(weightStep, 0, 10)]));
  font.setStretch(kStretches[std::clamp(widthStep, 0, 8)]);
  return font;
}

// A separator byte follows every field, including the last one, so the text that Lookup appends
// stays apart from the factor. std::to_string prints floats with six decimals, so values that
// differ only beyond that share a key.
std::string FontKey(const std::string& family, float size, int weight, int width, float factor) {
  return family + '\x1f' + std::to_string(size) + '\x1f' + std::to_string(weight) + '\x1f' + std::to_string(width) +
         '\x1f' + std::to_string(factor) + '\x1f';
}

// Only the top (alpha) byte is scaled, by the opacity clamped to 0..1, and the result is rounded;
// alpha 200 at opacity 0.5 becomes 100.
Color ScaleAlpha(Color c, float opacity) {
  const float a = static_cast<float>(c >> 24) * std::clamp(opacity, 0.0f, 1.0f);
  return (c & 0x00FFFFFFu) | (static_cast<Color>(std::lround(a)) << 24);
}

}  // namespace

// Runs at most once, and only after a QGuiApplication exists. A call made before then returns
// without setting the flag, so a later call still registers the fonts. Files that are absent are
// skipped.
void TextRenderer::RegisterExtraFonts() {
  static bool done = false;
  if (done || !QGuiApplication::instance()) return;
  done = true;
  for (const char* path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
  }
}

TextRenderer::TextRenderer(Canvas& canvas, std::size_t cachePixels) : canvas_(canvas), cachePixels_(cachePixels) {
  RegisterExtraFonts();
}

TextRenderer::~TextRenderer() { ClearCache(); }

// Setting a font resets the rendering factor, so SetRenderingFactor only lasts if it is called
// after SetFont.
void TextRenderer::SetFont(const std::string& family, float size, int weightStep, int widthStep) {
  family_ = family;
  size_ = size;
  weightStep_ = std::clamp(weightStep, 0, 10);
  widthStep_ = std::clamp(widthStep, 0, 8);
  factor_ = kDefaultRenderingFactor;
}

// A zero or negative factor is ignored, which keeps the exponent of Lookup's alpha curve positive.
void TextRenderer::SetRenderingFactor(float factor) {
  if (factor > 0) factor_ = factor;
}

SizeF TextRenderer::Extent(const std::string& text) const {
  const QFontMetricsF metrics(MakeFont(family_, size_, weightStep_, widthStep_));
  return {static_cast<float>(metrics.horizontalAdvance(QString::fromUtf8(text))), static_cast<float>(metrics.height())};
}

RectF TextRenderer::Bounds(const std::string& text) const {
  const QFontMetricsF metrics(MakeFont(family_, size_, weightStep_, widthStep_));
  const QString s = QString::fromUtf8(text);
  const qreal advance = metrics.horizontalAdvance(s);
  // An empty string has no ink, so its box has zero width and the line's height.
  if (s.isEmpty()) return {0, 0, 0, static_cast<float>(metrics.height())};
  const QRectF ink = metrics.boundingRect(s);
  // The box reaches left to any ink before the origin and right to whichever is further, the
  // advance or the ink.
  const qreal left = std::min<qreal>(0, ink.left());
  const qreal right = std::max(advance, ink.right());
  return {static_cast<float>(left), 0, static_cast<float>(right - left), static_cast<float>(metrics.height())};
}

void TextRenderer::ClearCache() {
  for (const Entry& e : entries_) DestroyTexture(e.texture);
  entries_.clear();
  index_.clear();
  usedPixels_ = 0;
}

void TextRenderer::Evict(std::size_t incomingPixels) {
  constexpr std::size_t kMaxEntries = 1024;
  // Eviction stops once the list is empty, so an image larger than the whole budget is still
  // cached, after everything else is gone.
  while (!entries_.empty() && (usedPixels_ + incomingPixels > cachePixels_ || entries_.size() >= kMaxEntries)) {
    const Entry& last = entries_.back();
    usedPixels_ -= static_cast<std::size_t>(last.width) * static_cast<std::size_t>(last.height);
    DestroyTexture(last.texture);
    index_.erase(last.key);
    entries_.pop_back();
  }
}

const TextRenderer::Entry* TextRenderer::Lookup(const std::string& text) {
  const std::string key = FontKey(family_, size_, weightStep_, widthStep_, factor_) + text;
  if (auto found = index_.find(key); found != index_.end()) {
    // A live entry is moved to the front so it is evicted last. An entry whose texture no longer
    // exists is removed and its pixels uncounted, and the text is rendered again.
    if (TextureExists(found->second->texture)) {
      entries_.splice(entries_.begin(), entries_, found->second);
      return &entries_.front();
    }
    usedPixels_ -= static_cast<std::size_t>(found->second->width) * static_cast<std::size_t>(found->second->height);
    entries_.erase(found->second);
    index_.erase(found);
  }

  const QFont font = MakeFont(family_, size_, weightStep_, widthStep_);
  const QFontMetricsF metrics(font);
  const QString s = QString::fromUtf8(text);
  const QRectF ink = metrics.boundingRect(s);
  const qreal ascent = metrics.ascent();
  // The image spans the ink or the origin-to-advance box, whichever is larger, plus one spare
  // pixel left and right. For example, ink left -0.5 and advance 20.3 give left -2, right 22 and
  // width 24.
  const int left = static_cast<int>(std::floor(std::min<qreal>(0, ink.left()))) - 1;
  const int right = static_cast<int>(std::ceil(std::max(metrics.horizontalAdvance(s), ink.right()))) + 1;
  const int top = static_cast<int>(std::floor(std::min<qreal>(0, ascent + ink.top())));
  const int bottom = static_cast<int>(std::ceil(std::max(metrics.height(), ascent + ink.bottom())));
  const int width = right - left;
  const int height = bottom - top;
  if (width <= 0 || height <= 0) return nullptr;

  QImage coverage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (coverage.isNull()) return nullptr;
  coverage.fill(Qt::transparent);
  {
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Shifting by -left and -top puts the pen origin at column -left and the baseline at row
    // ascent - top.
    painter.drawText(QPointF(-left, ascent - top), s);
  }
  // Coverage a maps to 255*(a/255)^factor. With factor 2, coverage 128 becomes 64; factor 1 leaves
  // coverage unchanged.
  std::array<std::uint8_t, 256> curve{};
  for (int a = 0; a < 256; ++a) {
    curve[a] = static_cast<std::uint8_t>(std::lround(255.0 * std::pow(a / 255.0, factor_)));
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(coverage.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t a = curve[row[x] >> 24];
      // Only Qt's alpha is kept: each texel becomes white with the curved alpha, or all zero where
      // there is no coverage.
      pixels[static_cast<std::size_t>(y) * width + x] = a ? (a << 24) | 0x00FFFFFFu : 0;
    }
  }
  const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Evicting before creating the texture keeps the budget check inclusive of the new image's area.
  Evict(area);
  const Texture texture = CreateTexture(width, height);
  if (!texture) return nullptr;
  UpdateTexture(texture, pixels.data(), width * 4);
  entries_.push_front(Entry{key, texture, left, top, width, height});
  index_[key] = entries_.begin();
  usedPixels_ += area;
  return &entries_.front();
}

void TextRenderer::Draw(const std::string& text, float x, float y, ColorPair colors, float opacity, BlendCode blend) {
  if (text.empty()) return;
  const Entry* entry = Lookup(text);
  if (!entry) return;
  // Rounding the position before adding the integer offsets puts each texel on a whole pixel.
  const float px = std::nearbyint(x) + static_cast<float>(entry->left);
  const float py = std::nearbyint(y) + static_cast<float>(entry->top);
  const Color top = ScaleAlpha(colors.top, opacity);
  const Color bottom = ScaleAlpha(colors.bottom, opacity);
  canvas_.DrawTexturedQuad(entry->texture,
                           RectQuad(px, py, static_cast<float>(entry->width), static_cast<float>(entry->height)),
                           Canvas::WholeTexture(), {top, top, bottom, bottom}, blend);
}

void TextRenderer::DrawAligned(const std::string& text, const RectF& box, HAlign h, VAlign v, ColorPair colors,
                               float opacity, BlendCode blend) {
  // Alignment uses the advance and line height, not the ink bounds; a 40-wide text centred in a
  // 100-wide box starts 30 in.
  const SizeF size = Extent(text);
  float x = box.left;
  if (h == HAlign::Center) x += (box.width - size.width) / 2;
  if (h == HAlign::Right) x += box.width - size.width;
  float y = box.top;
  if (v == VAlign::Middle) y += (box.height - size.height) / 2;
  if (v == VAlign::Bottom) y += box.height - size.height;
  Draw(text, x, y, colors, opacity, blend);
}

}  // namespace gfx
