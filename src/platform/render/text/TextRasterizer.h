#pragma once

#include <memory>

namespace Torvane::Platform {

class FontLibrary;
class Texture;
struct TextRun;

// The image of one run, white on transparent so that drawing tints it with the run's colour. Null for an
// empty run or a font that cannot draw.
std::shared_ptr<Texture> RasterizeRun(FontLibrary& fonts, const TextRun& run);

} // namespace Torvane::Platform
