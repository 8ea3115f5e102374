// Fonts and the font manager: the image read from a ".bindump" equals the
// one built from the XML, the XML's quirks (inherited values, version 1
// rectangles, kerning pairs), images shared between declarations, and every
// refusal logged without a font being stored.

#include "graphics/FontManager.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/DeclarationRegistry.h"
#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/TextHelpers.h"
#include "graphics/Surface.h"
#include "graphics/TextureManager.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"
#include "tools/fontbake/FontBaker.h"

namespace
{

using namespace mw::graphics;
using mw::core::CDeclarationRegistry;
using mw::core::CFontManager;
using mw::core::CResourceFileSystem;
using mw::test::TestFont;
using mw::test::TestGlyph;

// The end of the log line for a refused compiled image. Tests search for it to show that no image
// was turned down.
const char kCorrupted[] = "has wrong format version or is corrupted.";

// Returns the whole image as bytes so that two fonts can be compared with one equality check. The
// length comes from the total size stored at byte 4 of the image itself. A font without an image
// gives a text that cannot equal a real image.
std::string ImageOf(const CFont& font)
{
    if (!font.GetImage())
        return "(no image)";
    uint32_t size = 0;
    std::memcpy(&size, font.GetImage() + 4, 4);
    return std::string(reinterpret_cast<const char*>(font.GetImage()), size);
}

std::string Declare(const std::string& fonts)
{
    return "<?xml version=\"1.0\"?>\n<fonts>" + fonts + "</fonts>\n";
}

// A program folder (made current) with the log open, textures of known
// sizes without device textures, and a font manager over them.
class Fonts : public testing::Test
{
protected:
    Fonts()
    {
        AddSurface("face", 256, 256);
        AddSurface("face_small", 128, 64);
    }

    void AddSurface(const std::string& id, uint16_t width, uint16_t height)
    {
        // The device format is 0 because fonts need only the texture's width and height here, to
        // turn pixel rectangles into texture coordinates.
        m_Surfaces.emplace(id, CSurface(&m_Textures.AddTexture(width, height, 0)));
    }
    void Write(const std::string& path, const std::string& bytes) { m_Dir.Write(path, bytes); }
    std::string Log() const { return m_Log.Text(); }
    // A manager of the files (language lang) that loads the declarations.
    CFontManager& Load(const std::string& declarations, const char* language = nullptr)
    {
        // The manager refers to the file system, so it has to go before m_Files is replaced.
        m_Manager.reset();
        m_Files = std::make_unique<CResourceFileSystem>(language);
        m_Manager = std::make_unique<CFontManager>(*m_Files, [this](const mw::core::CFixedString& id) {
            auto found = m_Surfaces.find(static_cast<const char*>(id.RawChars()));
            // A null result is how the manager learns that a declared image does not exist.
            return found != m_Surfaces.end() ? &found->second : nullptr;
        });
        const std::string xml = Declare(declarations);
        m_Registry.LoadXml(xml.data(), xml.size(), nullptr);
        m_Counter = 0;
        m_Manager->LoadGroup(m_Registry, &m_Counter);
        return *m_Manager;
    }

    // The order of the members matters. The folder is current before the log is opened, and the
    // manager is declared after the surfaces and files it uses, so it is destroyed before them.
    mw::test::CTempDir m_Dir;
    mw::test::CWorkingDir m_Here{m_Dir.Path()};
    mw::test::CLogCapture m_Log;
    CTextureManager m_Textures;
    // A std::map keeps its elements in place when more are added, so the surface pointers held by
    // fonts stay valid.
    std::map<std::string, CSurface> m_Surfaces;
    std::unique_ptr<CResourceFileSystem> m_Files;
    std::unique_ptr<CFontManager> m_Manager;
    CDeclarationRegistry m_Registry;
    int m_Counter = 0;
};

// The four paddings differ, so a mix-up between sides changes the image. The pairs of "T" are
// listed as L, A, Y on purpose: the image must hold them by code, as A, L, Y.
TestFont KernedFont()
{
    TestFont font = mw::test::MeasuringFont();
    font.PaddingLeft = 1;
    font.PaddingTop = 2;
    font.PaddingRight = 3;
    font.PaddingBottom = 4;
    font.SymbolGap = 1;
    font.Baseline = 15;
    for (TestGlyph& g : font.Glyphs)
        if (g.Code == u'T')
            g.Kerning = {{u'L', -2}, {u'A', -1}, {u'Y', 3}};
    return font;
}

// Both sources describe one font and must give the same bytes. The XML stores some values
// differently: its PixHeight is 20 + 2 + 4 = 26 with the padding included, and its Baseline is 20
// - 15 = 5, counted from the bottom, so the loader has to convert them.
TEST_F(Fonts, BindumpAndXmlGiveTheSameImage)
{
    const TestFont font = KernedFont();
    const std::string expected = mw::test::WriteFontImage(font, 256, 256);
    const struct
    {
        const char* Path;
        std::string Bytes;
    } sources[] = {
        {"fonts/body.xml", mw::test::WriteFontXml(font)},
        {"fonts/body.xml.bindump", expected},
    };
    for (const auto& source : sources)
    {
        Write(source.Path, source.Bytes);
        CDeclarationRegistry fresh;
        // Without an empty registry the second pass would still hold the declaration of the first.
        std::swap(m_Registry, fresh);
        CFontManager& manager = Load("<font id='body' image='face' file='fonts\\body.xml' color='-1'/>");
        const CFont* loaded = manager.FindFont("body");
        ASSERT_NE(loaded, nullptr) << source.Path;
        EXPECT_EQ(ImageOf(*loaded), expected) << source.Path;
        EXPECT_EQ(loaded->GetPixHeight(), 20);
        EXPECT_EQ(loaded->GetBaseline(), 15);
        EXPECT_EQ(loaded->GetPaddingRight(), 3);
        // Padding top, PixHeight and padding bottom, 26 in all.
        EXPECT_EQ(loaded->GetLineHeight(), 2 + 20 + 4);
        EXPECT_STREQ(loaded->GetName().c_str(), "body");
        // Only one source exists at a time. In the second pass the XML is gone, so the font can
        // come only from the compiled image although the declaration still names "body.xml".
        std::filesystem::remove(m_Dir.Path() / source.Path);
    }
    EXPECT_EQ(Log().find(kCorrupted), std::string::npos);
}

// A value that is missing from an element keeps what the last element set, so the order of the
// lines in this XML is part of the test. Element and attribute names are matched without regard to
// case.
TEST_F(Fonts, XmlValuesCarryOverAndVersionOneRectanglesAreInclusive)
{
    Write("f.xml", "<?xml version='1.0' encoding='utf-8'?>"
                   "<font pixheight='30' padding='1 2 3 4' space='7' baseline='5' symbolgap='-1'>"
                   "<char code='A' rect='10 20 17 31' width='9.75' topoffset='3'/>"
                   "<char code='B'/>"                         // everything from A but the code
                   "<CHAR CODE='\xE2\x82\xAC' RECT='0 0 1 1'/>" // U+20AC, top offset still 3
                   "<char code='\xF0\x9F\x98\x80' width='300' topoffset='-4'/>"
                   "<char code=' ' width='99' rect='1 1 5 5'/>" // the space is always Space
                   "<pair chars='AB' value='-2'/><pair chars='AB' value='5'/>" // the repeat is ignored
                   "<pair chars='X' value='1'/>"                 // one character: ignored
                   "<pair chars='AZ' value='4'/>"                // Z has no glyph: dropped
                   "<pair value='6'/>"                           // the last Chars again: a repeat
                   "</font>");
    CFontManager& manager = Load("<font id='f' image='face' file='f.xml'/>");
    const CFont* font = manager.FindFont("f");
    ASSERT_NE(font, nullptr);
    // PixHeight came before Padding, so no padding was taken off it.
    EXPECT_EQ(font->GetPixHeight(), 30);
    // The XML counts the baseline from the bottom: 30 - 5 = 25 below the top.
    EXPECT_EQ(font->GetBaseline(), 25);
    EXPECT_EQ(font->GetPaddingTop(), 2);
    EXPECT_EQ(font->GetPaddingRight(), 3);

    const FontGlyph* a = font->FindGlyph(u'A');
    ASSERT_NE(a, nullptr);
    // 9.75 is cut, not rounded.
    EXPECT_EQ(a->Advance, 9);
    EXPECT_EQ(a->TopOffset, 3);
    EXPECT_EQ(a->X, 10);
    // Without a version both corners belong to the rectangle: 17 - 10 + 1 = 8 wide and 31 - 20 + 1
    // = 12 high.
    EXPECT_EQ(a->Width, 8);
    EXPECT_EQ(a->Height, 12);
    EXPECT_FLOAT_EQ(a->UMin, 10.0f / 256);
    // The bottom edge is Y + Height = 20 + 12 = 32, one past the last row.
    EXPECT_FLOAT_EQ(a->VMax, 32.0f / 256);
    const FontGlyph* b = font->FindGlyph(u'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->X, 10);
    EXPECT_EQ(b->Height, 12);
    EXPECT_EQ(b->TopOffset, 3);
    const FontGlyph* euro = font->FindGlyph(u'\u20AC');
    ASSERT_NE(euro, nullptr);
    EXPECT_EQ(euro->Width, 2);
    EXPECT_EQ(euro->TopOffset, 3);
    // The character lies above U+FFFF and takes two UTF-16 units; the glyph is stored under the
    // first of them. Its width 300 is limited to 255 and its top offset -4 to 0, as both fields
    // are unsigned bytes.
    const FontGlyph* lead = font->FindGlyph(char16_t(0xD83D));
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->Advance, 255);
    EXPECT_EQ(lead->TopOffset, 0);
    const FontGlyph* space = font->FindGlyph(u' ');
    ASSERT_NE(space, nullptr);
    // Space gives the advance, so the 99 of the char element is not used, and neither is its
    // rectangle.
    EXPECT_EQ(space->Advance, 7);
    EXPECT_EQ(space->Width, 0);
    const FontGlyph* lineFeed = font->FindGlyph(u'\n');
    // A line feed glyph exists although the XML names none.
    ASSERT_NE(lineFeed, nullptr);
    EXPECT_EQ(lineFeed->Advance, 0);

    // A pair is stored with its second character and looked up by the first, so "AB" is asked of
    // B. The first value, -2, wins over the later 5.
    EXPECT_EQ(font->GetKerning(*b, u'A'), -2);
    EXPECT_EQ(font->GetKerning(*b, u'B'), 0);
    // Glyphs and pairs: 6 glyphs, and the pairs AB and AZ counted.
    EXPECT_EQ(ImageOf(*font).size(), 48u + 36u * 6u + 4u * 2u);
}

TEST_F(Fonts, VersionTwoRectanglesGiveTheirEnd)
{
    Write("v2.xml", "<?xml version='1.0'?><font version='2' padding='0 3 0 2' pixheight='20'>"
                    "<char code='a' rect='4 6 12 18'/></font>");
    const CFont* font = Load("<font id='v2' image='face' file='v2.xml'/>").FindFont("v2");
    ASSERT_NE(font, nullptr);
    // Padding is left, top, right, bottom and comes before PixHeight here, so top and bottom are
    // taken off: 20 - 3 - 2 = 15.
    EXPECT_EQ(font->GetPixHeight(), 15);
    const FontGlyph* a = font->FindGlyph(u'a');
    ASSERT_NE(a, nullptr);
    // The second corner lies outside the rectangle: 12 - 4 = 8. Read as version 1 it would be 9.
    EXPECT_EQ(a->Width, 8);
    EXPECT_EQ(a->Height, 12);
}

// The two declarations spell the path with different slashes and one is nested in a group, yet
// they must share one image. Colour and surface belong to the font, not to the image, so these
// still differ.
TEST_F(Fonts, DeclarationsOfOnePropertiesFileShareOneImage)
{
    Write("fonts/body.xml", mw::test::WriteFontXml(mw::test::MeasuringFont()));
    CFontManager& manager = Load("<font id='white' image='face' file='fonts/body.xml'/>"
                                 "<group id='g'><font id='red' image='face_small' file='fonts\\body.xml' "
                                 "color='4294901760'/></group>");
    const CFont* white = manager.FindFont("white");
    const CFont* red = manager.FindFont("red");
    ASSERT_NE(white, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(white->GetImage(), red->GetImage());
    EXPECT_EQ(manager.GetCachedImageCount(), 1u);
    EXPECT_EQ(white->GetColor(), kColorWhite);
    // 4294901760 is 0xFFFF0000, opaque red.
    EXPECT_EQ(red->GetColor(), (CColor{255, 0, 0, 255}));
    EXPECT_NE(white->GetSurface(), red->GetSurface());
    // Declarations inside groups are counted as well.
    EXPECT_EQ(m_Counter, 2);
    EXPECT_EQ(manager.FindFont("unknown"), nullptr);
    EXPECT_EQ(manager.FindFont(""), nullptr);
}

// A glyph adds its advance, the symbol gap and its kerning with the character before it: "AV" is
// (10 + 2) + (10 + 2 - 3) = 21. Characters without a glyph add nothing, not even the gap.
TEST_F(Fonts, TextWidthSumsKerningAdvanceAndGap)
{
    TestFont description = mw::test::MeasuringFont();
    description.SymbolGap = 2;
    mw::test::CImageFont font(description);
    const struct
    {
        const char16_t* Text;
        unsigned Width;
    } cases[] = {
        {u"", 0},
        {u"\u4E00\u4E01", 0},
        {u"A", 12},
        {u"AV", 12 + 12 - 3},
        // A character without a glyph still breaks the kerning pair.
        {u"A\u4E00V", 24},
        {u"A B", 12 + 12 + 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(font.Font.GetTextWidth(c.Text), c.Width) << mw::core::WideToUtf8(c.Text);

    description.SymbolGap = -30;
    mw::test::CImageFont negative(description);
    // Three glyphs of 10 - 30 sum to -60. The width is unsigned, so the sum has to be held at 0
    // instead of wrapping to a huge number.
    EXPECT_EQ(negative.Font.GetTextWidth(u"AAA"), 0u);
}

TEST_F(Fonts, RefusedFontsAreLoggedAndNotStored)
{
    Write("ok.xml", mw::test::WriteFontXml(mw::test::MeasuringFont()));
    // 40000 digits in one attribute, above the limit of 32767 bytes that the log line names.
    Write("long.xml", "<?xml version='1.0'?><font pixheight='" + std::string(40000, '1') + "'/>");
    auto& twoFrames = m_Surfaces.emplace("sheet", CSurface(&m_Textures.AddTexture(64, 64, 0))).first->second;
    // Gives the surface two frames, while a font accepts a texture with only one.
    SurfaceInfo* info = SurfaceInfo::Allocate(2);
    info->RectCount = 2;
    twoFrames.SetInfo(info, true);
    // A surface that is found but has no texture, which must be told apart from an image that is
    // not found.
    m_Surfaces.emplace("bare", CSurface());

    const struct
    {
        const char* Declaration;
        const char* Logged;
    } cases[] = {
        {"<font id='a' image='nowhere' file='ok.xml'/>", "[font][3]: Cannot find 'a' font's texture 'nowhere'"},
        {"<font id='b' image='face' file='missing.xml'/>",
         "[font][3]: Cannot find 'b' font's properties file 'missing.xml'"},
        {"<font id='c' image='bare' file='ok.xml'/>", "[font][3]: Font 'c' has no texture"},
        {"<font id='d' image='sheet' file='ok.xml'/>", "[font][3]: Font 'd' texture 'sheet' has 2 frames"},
        {"<font id='e' image='face' file='../ok.xml'/>", "[font][3]: Font 'e' properties file '../ok.xml' is not"},
        {"<font id='f' image='face' file='/etc/ok.xml'/>", "[font][3]: Font 'f' properties file '/etc/ok.xml'"},
        {"<font id='g' image='face' file='long.xml'/>", "has an attribute longer than 32767 bytes"},
    };
    for (const auto& c : cases)
    {
        CDeclarationRegistry fresh;
        std::swap(m_Registry, fresh);
        CFontManager& manager = Load(c.Declaration);
        EXPECT_EQ(manager.GetResourceCount(), 0u) << c.Declaration;
        // The counter goes up for a declaration that was handled, whether or not a font came of
        // it.
        EXPECT_EQ(m_Counter, 1) << c.Declaration;
        EXPECT_NE(Log().find(c.Logged), std::string::npos) << c.Declaration;
    }
}

// Each case damages one thing in a good image. The loader must refuse the image, log it and fall
// back to the XML, so the font still equals the good image in the end.
TEST_F(Fonts, MalformedBindumpIsReportedAndTheXmlUsed)
{
    const TestFont description = KernedFont();
    const std::string good = mw::test::WriteFontImage(description, 256, 256);
    // Overwrites four bytes of a copy. The offsets follow the image's layout: total size at 4,
    // glyph count at 44, glyph records of 36 bytes from 48 on, and in a record the kerning count
    // at 28 and the kerning offset at 32.
    auto patched = [&good](size_t at, uint32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    size_t tGlyph = 0;
    // Ends without a bound check because the font is known to contain "T". That glyph is used
    // because it has three pairs, enough to be put out of order.
    for (size_t i = 0;; ++i)
    {
        uint16_t code;
        std::memcpy(&code, good.data() + 48 + 36 * i, 2);
        if (code == u'T')
        {
            tGlyph = 48 + 36 * i;
            break;
        }
    }
    std::string unsortedPairs = good;
    {
        uint32_t offset;
        std::memcpy(&offset, good.data() + tGlyph + 32, 4);
        // Swaps the first two pairs of "T", so that L comes before A.
        std::swap_ranges(unsortedPairs.begin() + offset, unsortedPairs.begin() + offset + 4,
                         unsortedPairs.begin() + offset + 4);
    }
    std::string unsortedGlyphs = good;
    // Swaps the first two glyph records, line feed and space, bytes 48 to 83 with 84 to 119.
    std::swap_ranges(unsortedGlyphs.begin() + 48, unsortedGlyphs.begin() + 84, unsortedGlyphs.begin() + 84);
    // The offsets are picked to fail for one reason. With size - 4 only one of the three pairs of
    // "T" fits. With size - 13 their 12 bytes do fit, but the offset is odd and the pairs are read
    // in place as 16-bit values.
    const struct
    {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"older version", patched(0, 0x01544E46)},
        {"total size not the file's", patched(4, static_cast<uint32_t>(good.size() + 4))},
        {"shorter than a header", good.substr(0, 40)},
        {"glyph count past the end", patched(44, 100000)},
        {"kerning count past the end", patched(tGlyph + 28, 50000)},
        {"kerning offset inside the glyphs", patched(tGlyph + 32, 48)},
        {"kerning offset past the end", patched(tGlyph + 32, static_cast<uint32_t>(good.size() - 4))},
        {"odd kerning offset", patched(tGlyph + 32, static_cast<uint32_t>(good.size() - 13))},
        {"glyphs out of order", unsortedGlyphs},
        {"pairs out of order", unsortedPairs},
    };
    Write("f.xml", mw::test::WriteFontXml(description));
    for (const auto& c : cases)
    {
        Write("f.xml.bindump", c.Bytes);
        // The log grows over all cases, so only what follows this position counts for the current
        // one.
        const size_t before = Log().size();
        CDeclarationRegistry fresh;
        std::swap(m_Registry, fresh);
        const CFont* font = Load("<font id='f' image='face' file='f.xml'/>").FindFont("f");
        ASSERT_NE(font, nullptr) << c.What;
        EXPECT_EQ(ImageOf(*font), good) << c.What;
        const std::string log = Log().substr(before);
        EXPECT_NE(log.find("caption: Error"), std::string::npos) << c.What;
        EXPECT_NE(log.find("'f.xml.bindump' has wrong format version or is corrupted."), std::string::npos)
            << c.What;
    }
}

// The two files differ only in Space, 10 in the compiled image and 4 in the German XML, so the
// value shows which one was read. The image is valid and merely passed over, so nothing may be
// logged about it.
TEST_F(Fonts, LanguageXmlWinsOverTheCompiledImage)
{
    TestFont base = mw::test::MeasuringFont();
    TestFont german = base;
    german.Space = 4;
    Write("f.xml.bindump", mw::test::WriteFontImage(base, 256, 256));
    Write("!langs/de/f.xml", mw::test::WriteFontXml(german));
    const CFont* font = Load("<font id='f' image='face' file='f.xml'/>", "de").FindFont("f");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSpace(), 4);
    EXPECT_EQ(Log().find(kCorrupted), std::string::npos);
}

TEST_F(Fonts, ReloadReplacesInPlaceAndKeepsTheFontWhenTheReloadFails)
{
    TestFont first = mw::test::MeasuringFont();
    Write("a.xml", mw::test::WriteFontXml(first));
    // "b" has no file yet and fails, which leaves the manager with "a" alone.
    CFontManager& manager = Load("<font id='a' image='face' file='a.xml'/><font id='b' image='face' file='b.xml'/>");
    CFont* font = manager.FindFont("a");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(manager.FindFont("b"), nullptr);

    // b's file appears, a's surface goes away: b is loaded, a stays as it was.
    Write("b.xml", mw::test::WriteFontXml(first));
    // A separate registry, because the reload works from changed declarations and not from those
    // of the first load.
    CDeclarationRegistry changed;
    const std::string xml = Declare("<font id='a' image='gone' file='a.xml'/><font id='b' image='face' file='b.xml'/>");
    changed.LoadXml(xml.data(), xml.size(), nullptr);
    int counter = 0;
    manager.ReloadGroup(changed, 0, &counter);
    // Both declarations are counted, although only "b" could be loaded.
    EXPECT_EQ(counter, 2);
    // The address must stay the same, since other code may hold the pointer across a reload.
    EXPECT_EQ(manager.FindFont("a"), font);
    EXPECT_NE(font->GetSurface(), nullptr);
    EXPECT_NE(manager.FindFont("b"), nullptr);
}

// Takes a real font through the baker and then through the normal loader, and checks the metrics
// against the baked pixels. It is skipped where the font file is not installed.
TEST_F(Fonts, BakedFontLoadsWithItsCoverageMetricsAndKerning)
{
    mw::tools::BakeOptions options;
    options.FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(options.FontPath))
        GTEST_SKIP() << "no " << options.FontPath;
    options.PixelSize = 20;
    options.TextureWidth = 64;
    options.Characters = u" AVTajo";
    mw::tools::BakedFont baked;
    std::string error;
    ASSERT_TRUE(mw::tools::BakeFont(options, baked, error)) << error;
    EXPECT_EQ(baked.GlyphCount, 7u);
    Write("baked.xml", baked.Xml);
    // The surface must have exactly the baked texture's size, because the loader divides the glyph
    // rectangles by it.
    AddSurface("baked", static_cast<uint16_t>(baked.Texture.Width), static_cast<uint16_t>(baked.Texture.Height));
    const CFont* font = Load("<font id='baked' image='baked' file='baked.xml'/>").FindFont("baked");
    ASSERT_NE(font, nullptr);

    // Every drawn glyph's rectangle holds its coverage and nothing lies
    // outside the rectangles.
    std::vector<bool> covered(baked.Texture.Pixels.size(), false);
    for (char16_t code : std::u16string(u"AVTajo"))
    {
        const FontGlyph* glyph = font->FindGlyph(code);
        ASSERT_NE(glyph, nullptr) << char(code);
        uint32_t strongest = 0;
        for (int y = glyph->Y; y < glyph->Y + glyph->Height; ++y)
            for (int x = glyph->X; x < glyph->X + glyph->Width; ++x)
            {
                // Coverage is the top byte of the pixel, its alpha.
                strongest = std::max(strongest, baked.Texture.At(unsigned(x), unsigned(y)) >> 24);
                covered[size_t(y) * baked.Texture.Width + size_t(x)] = true;
            }
        // At least one pixel is fully covered, so the rectangle holds the letter and not only its
        // faint edge.
        EXPECT_EQ(strongest, 255u) << char(code);
        // The top offset places the glyph within the line.
        EXPECT_LE(glyph->TopOffset + glyph->Height, font->GetPixHeight()) << char(code);
    }
    for (size_t i = 0; i < covered.size(); ++i)
    {
        if (!covered[i])
        {
            // ASSERT ends the test at the first stray pixel instead of reporting thousands.
            ASSERT_EQ(baked.Texture.Pixels[i] >> 24, 0u) << "pixel " << i;
        }
    }
    // Lower-case letters start lower than capitals; "j" reaches below the
    // baseline, which lies Baseline below the line's top.
    EXPECT_GT(font->FindGlyph(u'a')->TopOffset, font->FindGlyph(u'A')->TopOffset);
    // The glyph's lower edge within the line is its top offset plus its height.
    EXPECT_GT(font->FindGlyph(u'j')->TopOffset + font->FindGlyph(u'j')->Height, font->GetBaseline());
    EXPECT_GT(font->GetSpace(), 0);
    // DejaVu Sans kerns "AV" and "Ta".
    EXPECT_LT(font->GetKerning(*font->FindGlyph(u'V'), u'A'), 0);
    // Measured together the letters are narrower than measured apart, since only the pair gets the
    // kerning.
    EXPECT_LT(font->GetTextWidth(u"Ta"), font->GetTextWidth(u"T") + font->GetTextWidth(u"a"));
}

// Loads the declarations of the demo data with nothing replaced but the surfaces, so a missing
// file, a missing character or a refused font in the data fails here.
TEST(DemoFonts, DeclaredFontsLoadFromTheDemoData)
{
    mw::test::CLogCapture log;
    const std::filesystem::path data = std::filesystem::path(MW_SOURCE_DIR) / "data";
    mw::test::CWorkingDir here(data);
    // Surfaces of the textures' real sizes (from the PNG headers).
    CTextureManager textures;
    std::map<std::string, CSurface> surfaces;
    for (const auto& [id, png] : {std::pair<std::string, std::string>{"font_body", "fonts/body.png"},
                                  {"font_title", "fonts/title.png"}})
    {
        const std::string bytes = mw::test::ReadFileBytes(data / png);
        ASSERT_GE(bytes.size(), 24u) << png;
        auto side = [&bytes](size_t at) {
            // PNG stores width and height as four bytes each, highest first, at 16 and 20. The
            // last two bytes are enough for sides below 65536: 00 00 02 00 gives 512.
            return uint16_t((uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]));
        };
        surfaces.emplace(id, CSurface(&textures.AddTexture(side(16), side(20), 0)));
    }
    {
        CResourceFileSystem files(nullptr);
        CDeclarationRegistry registry;
        registry.Load(files, "properties/fonts.xml", nullptr);
        CFontManager manager(files, [&surfaces](const mw::core::CFixedString& id) {
            auto found = surfaces.find(static_cast<const char*>(id.RawChars()));
            return found != surfaces.end() ? &found->second : nullptr;
        });
        int counter = 0;
        // Files, registry and surfaces are declared before the manager and therefore outlive it.
        manager.LoadGroup(registry, &counter);
        EXPECT_EQ(counter, 13);
        for (const char* name : {"body", "body_gold", "font20_replica", "font20_sign", "font24_window_button",
                                 "font14_window_text", "title", "font30", "font36", "font_24",
                                 "font24_window_text_black", "font24_title", "font24_window_button_all"})
        {
            const CFont* font = manager.FindFont(name);
            ASSERT_NE(font, nullptr) << name;
            // Every character of the demo's English and German texts has a glyph.
            for (char16_t c : std::u16string(u"Elderwyn Mühle größe Zurück – 0123456789!,."))
                EXPECT_NE(font->FindGlyph(c), nullptr) << name << " " << int(c);
        }
        // The two fonts differ in colour only and come from one properties file, so the image is
        // shared.
        EXPECT_EQ(manager.FindFont("body")->GetImage(), manager.FindFont("body_gold")->GetImage());
        EXPECT_EQ(manager.FindFont("body_gold")->GetColor(), (CColor{255, 208, 128, 255}));
    }
    // Log lines about fonts carry "[font]", so finding none means that no declaration was refused.
    EXPECT_EQ(log.Text().find("[font]"), std::string::npos) << log.Text();
}

TEST(FontImage, CorruptImagesAreRefusedAndTheGoodOneAccepted)
{
    const std::string good = mw::test::WriteFontImage(KernedFont(), 256, 256);
    EXPECT_TRUE(ValidateFontImage(reinterpret_cast<const uint8_t*>(good.data()), good.size()));
    // A step of 7 puts the cuts at changing positions within the header, glyph records and pairs,
    // not only on their borders.
    for (size_t cut = 0; cut < good.size(); cut += 7)
    {
        std::string bytes = good.substr(0, cut);
        // The stored size is set to the cut length so that the size check does not end the
        // validation at once and the later checks see the short data. Below 8 bytes the field is
        // not complete, so it is left as it is. The result is not compared; what counts is that
        // the call stays inside the buffer.
        const uint32_t size = static_cast<uint32_t>(cut);
        if (cut >= 8)
            std::memcpy(bytes.data() + 4, &size, 4);
        // A cut image that still claims its own size must not reach past it.
        ValidateFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    EXPECT_FALSE(ValidateFontImage(nullptr, 0));
}

} // namespace
