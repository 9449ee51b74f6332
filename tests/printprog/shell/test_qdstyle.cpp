// pressdeck's style gives the tool-bar extension icons as Qt's own style does,
// pixel for pixel, without loading an image-format plugin.

#include "printprog/shell/uQDStyle.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QStyleOption>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Creates the application on first need and keeps one that already exists, as Qt allows a single
// instance per process.
void EnsureApp()
{
    if (!QCoreApplication::instance()) {
        // Has to be set before QApplication is constructed, which picks the platform plugin;
        // offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and uses argv for its whole life, so these are
        // static.
        static int argc = 1;
        static char name[] = "qdstyle-test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // never destroyed: Qt's statics may be gone by then
    }
}

QString WebpPlugin()
{
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/libqwebp.so");
}

bool Loaded(const QString& library)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it. The handle still adds a reference, which dlclose gives back.
    void* h = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

// Name becomes the end of the test's name, so it must be unique and made of letters or digits.
struct TIconCase {
    QStyle::StandardPixmap Icon;
    Qt::LayoutDirection Direction;
    const char* Name;
};

class QDStyleIcons : public ::testing::TestWithParam<TIconCase> {};

TEST_P(QDStyleIcons, AreQtsOwnPixelForPixel)
{
    EnsureApp();
    // Both styles are built on fusion, so a difference can only come from TQDStyle.
    const std::unique_ptr<QStyle> qt(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_TRUE(qt);
    TQDStyle ours(QStringLiteral("fusion"));
    QStyleOption option;
    option.direction = GetParam().Direction;
    const QIcon want = qt->standardIcon(GetParam().Icon, &option);
    const QIcon got = ours.standardIcon(GetParam().Icon, &option);
    ASSERT_FALSE(want.isNull());
    ASSERT_FALSE(got.isNull());
    // The loop below walks Qt's sizes only, so an extra size of ours would show up just here.
    EXPECT_EQ(got.availableSizes(), want.availableSizes());
    for (const QSize& s : want.availableSizes())
        EXPECT_EQ(got.pixmap(s).toImage().convertToFormat(QImage::Format_ARGB32),
                  want.pixmap(s).toImage().convertToFormat(QImage::Format_ARGB32))
            << s.width() << "x" << s.height();
}

INSTANTIATE_TEST_SUITE_P(Extensions, QDStyleIcons,
                         ::testing::Values(TIconCase{QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight, "Horizontal"},
                                           TIconCase{QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft, "HorizontalRtl"},
                                           TIconCase{QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight, "Vertical"}),
                         [](const ::testing::TestParamInfo<TIconCase>& i) { return std::string(i.param.Name); });

TEST(QDStyle, TheMenuBarsIconLoadsNoImagePlugin)
{
    if (!QFileInfo::exists(WebpPlugin()))
        GTEST_SKIP() << "no WebP image plugin installed";
    EnsureApp();
    // A plugin loaded earlier would make the later check meaningless, so the test stops here.
    ASSERT_FALSE(Loaded(WebpPlugin())) << "loaded before the test";
    TQDStyle ours(QStringLiteral("fusion"));
    EXPECT_FALSE(ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).isNull());
    EXPECT_FALSE(Loaded(WebpPlugin()));
    // what the icons were read around: Qt's own way does load it
    const std::unique_ptr<QStyle> qt(QStyleFactory::create(QStringLiteral("fusion")));
    // Kept to the end because it loads the plugin. It also proves that Loaded can see the plugin,
    // without which the check above could pass for the wrong reason.
    const QIcon qts = qt->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_FALSE(qts.isNull());
    EXPECT_TRUE(Loaded(WebpPlugin()));
}

}  // namespace
