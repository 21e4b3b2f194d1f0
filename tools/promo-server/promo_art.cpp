// Draws the sample pictures of the development promotion service: a square PNG icon and a wide JPEG header
// for each of the maker's sample apps in apps.json, from shapes and the DejaVu Sans Bold font only. The output
// is deterministic, so the committed files change only when this program does.
//
//   g++ -std=c++20 -O2 -I/usr/include/stb tools/promo-server/promo_art.cpp -lturbojpeg -o /tmp/promo_art
//   /tmp/promo_art tools/promo-server/sample/images
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1; values are clamped only when Canvas turns them into bytes.
struct Rgb {
  float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Pixels lie row by row from the top left, y down, and start as transparent black. Shapes are
// painted over one another, so the order of calls decides what is on top.
struct Canvas {
  int w, h;
  std::vector<float> px;  // RGBA, 0..1
  Canvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height) * 4, 0.0f) {}
  // Moves the pixel's colour towards c by the share a. Coordinates outside the canvas are dropped,
  // so shapes and glyphs may hang over the border.
  void blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    float* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
    a = std::min(a, 1.0f);
    p[0] += (c.r - p[0]) * a, p[1] += (c.g - p[1]) * a, p[2] += (c.b - p[2]) * a;
    // Opacity builds up towards 1: two layers of 0.5 give 0.5, then 0.75.
    p[3] = p[3] + (1.0f - p[3]) * a;
  }
  // Fills where `coverage(x, y)` (signed distance, negative inside) says, with one pixel of soft edge.
  template <class F>
  void fill(Rgb c, float alpha, F distance) {
    // Distances are taken at pixel centres and must be in pixels: -0.5 or less paints fully, 0
    // paints half, 0.5 or more nothing. The whole canvas is visited for each shape, however small.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) blend(x, y, c, alpha * std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
  }
  // channels may be 1 to 4, and 3 drops the opacity. Adding 0.5 rounds to the nearest value, so
  // 0.5 becomes 128.
  std::vector<uint8_t> bytes(int channels) const {
    std::vector<uint8_t> out(size_t(w) * size_t(h) * size_t(channels));
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
      for (int c = 0; c < channels; ++c) out[i * size_t(channels) + size_t(c)] = uint8_t(std::clamp(px[i * 4 + size_t(c)], 0.0f, 1.0f) * 255.0f + 0.5f);
    return out;
  }
};

// Signed distance to a box with half-sizes hw and hh, which include the corner radius r. With hw =
// hh = 10 and r = 2, a point 12 right of the centre has qx = 4 and qy = -8, giving 4 - 2 = 2
// pixels outside; the centre gives -8 - 2 = -10.
float roundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // t is the nearest point's place along the line, clamped to its ends, which makes the ends
  // round. The two ends must differ, or this divides zero by zero.
  float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t) - r;
}
// A convex polygon given clockwise in screen coordinates (points as x, y pairs).
float polygon(float x, float y, const std::vector<float>& p) {
  // The largest distance over all edges wins, so a point is inside only when it is inside every
  // edge. The low start value lets the first edge replace it.
  float d = -1e9f;
  const size_t n = p.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    float ax = p[i * 2], ay = p[i * 2 + 1], bx = p[(i + 1) % n * 2], by = p[(i + 1) % n * 2 + 1];
    float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
    // Positive on the outer side of the edge. For a top edge from (0, 0) to (10, 0), a point at y
    // = 3 gives -3, inside. Points listed the other way round would flip the sign, and two equal
    // neighbours would make len zero.
    d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / len);
  }
  return d;
}

// The font info points into data, so the bytes must live as long as it does; a copied Text would
// still point into the first one's buffer.
struct Text {
  stbtt_fontinfo font;
  std::vector<unsigned char> data;
  explicit Text(const char* path) : data(std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf()), {}) {
    // A file that cannot be opened yields no bytes and ends here too, before any picture is
    // written.
    if (data.empty() || !stbtt_InitFont(&font, data.data(), 0)) {
      std::fprintf(stderr, "cannot read the font %s\n", path);
      std::exit(1);
    }
  }
  // Sums the same advances that draw steps by, without kerning, so the result matches the drawn
  // text. It grows in proportion to px, which the title fitting in header relies on.
  float width(const std::string& s, float px) {
    float scale = stbtt_ScaleForPixelHeight(&font, px), w = 0;
    for (unsigned char c : s) {
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&font, c, &adv, &lsb);
      w += float(adv) * scale;
    }
    return w;
  }
  // Draws ASCII text with its baseline at y, starting at x.
  void draw(Canvas& cv, const std::string& s, float x, float y, float px, Rgb colour, float alpha = 1.0f) {
    float scale = stbtt_ScaleForPixelHeight(&font, px);
    for (unsigned char c : s) {
      int w, h, ox, oy;
      // ox and oy lead from the pen on the baseline to the bitmap's top left corner. The pen snaps
      // to whole pixels for drawing only; x keeps its fraction, so rounding does not add up along
      // the line.
      unsigned char* bmp = stbtt_GetCodepointBitmap(&font, scale, scale, c, &w, &h, &ox, &oy);
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) cv.blend(int(x) + ox + i, int(y) + oy + j, colour, alpha * bmp[j * w + i] / 255.0f);
      stbtt_FreeBitmap(bmp, nullptr);
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&font, c, &adv, &lsb);
      x += float(adv) * scale;
    }
  }
};

struct App {
  const char* file;    // base name of its pictures
  const char* title;
  const char* tagline;
  // top and bottom are the ends of the background gradient, and bottom also colours the hills and
  // the pill's text; accent is for the emblem and tagline.
  Rgb top, bottom, accent;
  int emblem;          // which shape the icon carries
};

// file must be unique, since it names the output: skyraid gives skyraid_icon.png and
// skyraid_header.jpg.
const App kApps[] = {
    {"skyraid", "SKY RAID", "Jets over the desert", {0.98f, 0.55f, 0.20f}, {0.55f, 0.12f, 0.20f}, {1.0f, 0.93f, 0.75f}, 0},
    {"harborsniper", "HARBOR SNIPER", "One shot, one harbor", {0.15f, 0.45f, 0.75f}, {0.04f, 0.12f, 0.30f}, {0.85f, 0.95f, 1.0f}, 1},
    {"convoy", "DESERT CONVOY", "Guard the trucks", {0.90f, 0.75f, 0.35f}, {0.45f, 0.30f, 0.12f}, {1.0f, 1.0f, 0.9f}, 2},
    {"rallystorm", "RALLY STORM", "Race through the storm", {0.35f, 0.80f, 0.45f}, {0.05f, 0.30f, 0.20f}, {0.92f, 1.0f, 0.92f}, 3},
};

// Draws around (cx, cy) at a size set by s. Distances are combined: min joins shapes, and max with
// a negated distance cuts one out. Joining parts before a single fill keeps overlaps from being
// blended twice.
void emblem(Canvas& cv, const App& a, float cx, float cy, float s) {
  const Rgb c = a.accent;
  switch (a.emblem) {
    case 0:  // a jet from above
      cv.fill(c, 1, [&](float x, float y) {
        return std::min({polygon(x, y, {cx, cy - s, cx + s * 0.12f, cy + s * 0.8f, cx - s * 0.12f, cy + s * 0.8f}),
                         polygon(x, y, {cx, cy - s * 0.2f, cx + s * 0.85f, cy + s * 0.35f, cx - s * 0.85f, cy + s * 0.35f}),
                         polygon(x, y, {cx, cy + s * 0.45f, cx + s * 0.38f, cy + s * 0.85f, cx - s * 0.38f, cy + s * 0.85f})});
      });
      break;
    case 1:  // a scope
      cv.fill(c, 1, [&](float x, float y) {
        // Taking abs of the circle's distance leaves a band around its outline, here from 0.67s to
        // 0.83s.
        float ring = std::abs(circle(x, y, cx, cy, s * 0.75f)) - s * 0.08f;
        float cross = std::min(segment(x, y, cx - s, cy, cx - s * 0.2f, cy, s * 0.05f),
                               std::min(segment(x, y, cx + s * 0.2f, cy, cx + s, cy, s * 0.05f),
                                        std::min(segment(x, y, cx, cy - s, cx, cy - s * 0.2f, s * 0.05f),
                                                 segment(x, y, cx, cy + s * 0.2f, cx, cy + s, s * 0.05f))));
        return std::min({ring, cross, circle(x, y, cx, cy, s * 0.08f)});
      });
      break;
    case 2:  // a truck: cargo box, cab with its window, wheels with hubs
      cv.fill(c, 1, [&](float x, float y) {
        float body = std::min(roundBox(x, y, cx - s * 0.25f, cy - s * 0.12f, s * 0.55f, s * 0.38f, s * 0.06f),
                              roundBox(x, y, cx + s * 0.6f, cy + s * 0.02f, s * 0.24f, s * 0.24f, s * 0.08f));
        float window = roundBox(x, y, cx + s * 0.64f, cy - s * 0.06f, s * 0.12f, s * 0.1f, s * 0.03f);
        float wheels = std::min(circle(x, y, cx - s * 0.5f, cy + s * 0.38f, s * 0.2f), circle(x, y, cx + s * 0.52f, cy + s * 0.38f, s * 0.2f));
        // Wider than the wheels, 0.26s against 0.2s, to clear a ring of 0.06s around each. The
        // wheels are joined only after this cut, or it would remove them as well.
        float gaps = std::min(circle(x, y, cx - s * 0.5f, cy + s * 0.38f, s * 0.26f), circle(x, y, cx + s * 0.52f, cy + s * 0.38f, s * 0.26f));
        float hubs = std::min(circle(x, y, cx - s * 0.5f, cy + s * 0.38f, s * 0.07f), circle(x, y, cx + s * 0.52f, cy + s * 0.38f, s * 0.07f));
        float shell = std::max({body, -window, -gaps});
        return std::min(shell, std::max(wheels, -hubs));
      });
      break;
    default:  // a chequered flag on a pole
      cv.fill(c, 1, [&](float x, float y) {
        float pole = segment(x, y, cx - s * 0.6f, cy - s * 0.8f, cx - s * 0.6f, cy + s * 0.9f, s * 0.06f);
        float flag = roundBox(x, y, cx + s * 0.05f, cy - s * 0.35f, s * 0.62f, s * 0.42f, s * 0.04f);
        // Cells are counted from the flag's top left corner: 1.24s by 0.84s gives 4 columns of
        // 0.31s and 3 rows of 0.28s. Cells with an even sum are solid; 1e9 leaves the others
        // empty.
        int gx = int(std::floor((x - (cx - s * 0.57f)) / (s * 0.31f))), gy = int(std::floor((y - (cy - s * 0.77f)) / (s * 0.28f)));
        return std::min(pole, ((gx + gy) % 2 == 0) ? flag : 1e9f);
      });
      // A faint coat over the whole flag shows the empty cells; the solid ones already have this
      // colour and do not change.
      cv.fill(c, 0.35f, [&](float x, float y) { return roundBox(x, y, cx + s * 0.05f, cy - s * 0.35f, s * 0.62f, s * 0.42f, s * 0.04f); });
  }
}

void background(Canvas& cv, const App& a) {
  for (int y = 0; y < cv.h; ++y) {
    // Dividing by h - 1 makes the last row exactly bottom; a canvas one row high would divide by
    // zero.
    Rgb row = mix(a.top, a.bottom, float(y) / float(cv.h - 1));
    for (int x = 0; x < cv.w; ++x) cv.blend(x, y, row, 1);
  }
}

void icon(const App& a, const std::string& dir, Text&) {
  const int n = 256;
  Canvas cv(n, n);
  // The gradient gets its own canvas so that it can be copied through the rounded mask, leaving
  // the corners transparent.
  Canvas bg(n, n);
  background(bg, a);
  // A rounded square with a soft rim light, the emblem in the middle.
  cv.fill({0, 0, 0}, 0.0f, [](float, float) { return 1.0f; });
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float d = roundBox(x + 0.5f, y + 0.5f, n / 2.0f, n / 2.0f, n / 2.0f - 2, n / 2.0f - 2, 48);
      float* b = &bg.px[(size_t(y) * n + size_t(x)) * 4];
      cv.blend(x, y, {b[0], b[1], b[2]}, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  // The rim is the outer box minus one inset by 8 pixels. The radius shrinks by 8 too, 48 to 40,
  // so the band keeps its width round the corners.
  cv.fill({1, 1, 1}, 0.18f, [&](float x, float y) {
    return std::max(roundBox(x, y, n / 2.0f, n / 2.0f, n / 2.0f - 2, n / 2.0f - 2, 48), -(roundBox(x, y, n / 2.0f, n / 2.0f, n / 2.0f - 10, n / 2.0f - 10, 40)));
  });
  emblem(cv, a, n / 2.0f, n / 2.0f, n * 0.3f);
  auto rgba = cv.bytes(4);
  stbi_write_png((dir + "/" + a.file + "_icon.png").c_str(), n, n, 4, rgba.data(), n * 4);
}

void header(const App& a, const std::string& dir, Text& text) {
  const int w = 1024, h = 400;
  Canvas cv(w, h);
  background(cv, a);
  // Hills far and near, the emblem large on the right, the title and a play pill on the left.
  cv.fill(a.bottom, 0.55f, [&](float x, float y) { return (h * 0.70f + 30 * std::sin(x * 0.012f)) - y; });
  // Subtracting y from the wave's height is negative below the line, so everything under it fills.
  // This nearer hill is painted after the far one to cover it.
  cv.fill(mix(a.bottom, {0, 0, 0}, 0.35f), 0.8f, [&](float x, float y) { return (h * 0.82f + 22 * std::sin(x * 0.02f + 1.3f)) - y; });
  emblem(cv, a, w * 0.78f, h * 0.42f, h * 0.30f);
  // Titles wider than 560 pixels at size 82 are scaled down: one of 700 gets 82 * 560 / 700 =
  // 65.6. Starting at x = 54 it ends near 614, while the emblem begins about 679.
  const float titlePx = std::min(82.0f, 82.0f * 560.0f / text.width(a.title, 82));  // clear of the emblem
  // The shadow goes first, 4 pixels right and down, so the white title covers most of it.
  text.draw(cv, a.title, 58, 168, titlePx, {0, 0, 0}, 0.35f);
  text.draw(cv, a.title, 54, 164, titlePx, {1, 1, 1});
  text.draw(cv, a.tagline, 58, 226, 34, a.accent);
  // The 60 is 30 pixels of padding on each side: the pill starts at 54 and its text at 84. A
  // radius equal to the half-height of 32 makes the ends round.
  const float pillW = text.width("PLAY FREE", 30) + 60;
  cv.fill({1, 1, 1}, 1, [&](float x, float y) { return roundBox(x, y, 54 + pillW / 2, 300, pillW / 2, 32, 32); });
  text.draw(cv, "PLAY FREE", 84, 311, 30, a.bottom);
  auto rgb = cv.bytes(3);
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long len = 0;
  // A pitch of 0 means tightly packed rows. With out null the library allocates the buffer, which
  // is why tjFree must release it after writing.
  tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &out, &len, TJSAMP_420, 88, 0);
  std::ofstream(dir + "/" + a.file + "_header.jpg", std::ios::binary).write(reinterpret_cast<char*>(out), std::streamsize(len));
  tjFree(out);
  tjDestroy(tj);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  // Loaded once and shared by all headers. The output folder has to exist already, as opening a
  // file does not create it.
  Text text("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  for (const App& a : kApps) {
    icon(a, argv[1], text);
    header(a, argv[1], text);
  }
  return 0;
}
