// The dot editor of downloadable characters, offscreen: the grid and
// preview of a matrix against a checked-in picture, clicks toggling dots,
// OK taking them into the definition and Anuluj leaving it.
#include "editor/printing/fonteditor/uPrintFontEditor.h"
#include "framework/ui/UiTestSupport.h"
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TRegistered {
    TRegistered() { RegisterPrintDriverCharsTypes(); }
};

// A font of one character "ł" of the class, with a small pattern.
struct TFont {
    explicit TFont(const char* AClass)
    {
        static TRegistered once;
        Font.SetCharsDefinitionClassName(QString::fromLatin1(AClass));
        Item = Font.CharInfoCollection()->Add();
        Item->SetChar(QStringLiteral("ł"));
        Def = static_cast<TCharDefinitionAsList*>(Item->CharDefinition());
    }
    TCharInfo Font;
    TCharInfoItem* Item;
    TCharDefinitionAsList* Def;
};

QString Golden(const QString& AName)
{
    return QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/fonteditor/") + AName;
}

// The editor's panel as a picture, compared with (or, with
// CARV_UPDATE_FIXTURES=1, written to) the checked-in one.
void CheckPicture(QWidget* APanel, const QString& AName)
{
    const QImage made = APanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1")
        made.save(Golden(AName));
    const QImage want = QImage(Golden(AName)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(want.isNull()) << AName.toStdString();
    EXPECT_EQ(made, want) << AName.toStdString();
}

}  // namespace

TEST(PrintFontEditor, A24x9MatrixIsShownAsDotsAndPreview)
{
    EnsureApp();
    TFont f("TCharDefinition24x9");
    for (int band = 0; band < 3; ++band)
        f.Def->SetDefinition(band * 9, 0xFF);     // the first column all dots
    f.Def->SetDefinition(9 + 4, 0x81);            // column 4: rows 8 and 15
    TCharDefinitionEditDialog d(*f.Item);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("TCharDefinition24x9 edytor znaku: 322: ł"));
    d.show();
    QApplication::processEvents();
    TfPrintFontEditor* e = d.Editor();
    EXPECT_EQ(e->Columns(), 9);
    EXPECT_EQ(e->Rows(), 24);
    EXPECT_EQ(e->PFont()->size(), QSize(9 * 16 + 9 + 20, 24 * 16 + 5));
    EXPECT_EQ(e->Preview()->geometry(), QRect(9 * 16 + 10, 16, 9, 24));
    EXPECT_EQ(e->DotButton(0, 0)->property("Tag").toInt(), 8);
    EXPECT_GE(d.height(), 24 * 16 + 10);
    EXPECT_TRUE(e->Dot(23, 0));
    EXPECT_TRUE(e->Dot(8, 4));
    EXPECT_TRUE(e->Dot(15, 4));
    EXPECT_FALSE(e->Dot(9, 4));
    CheckPicture(e->PFont(), QStringLiteral("editor-24x9.png"));
}

TEST(PrintFontEditor, ClicksToggleDotsAndOnlyOkStoresThem)
{
    EnsureApp();
    TFont f("TCharDefinition8x11");
    f.Def->SetDefinition(0, 0x80);
    {
        TCharDefinitionEditDialog d(*f.Item);
        d.show();
        QApplication::processEvents();
        QTest::mouseClick(d.Editor()->DotButton(0, 0), Qt::LeftButton);   // off
        QTest::mouseClick(d.Editor()->DotButton(7, 10), Qt::LeftButton);  // on: bit 0 of the last column
        EXPECT_FALSE(d.Editor()->Dot(0, 0));
        CheckPicture(d.Editor()->PFont(), QStringLiteral("editor-8x11-clicked.png"));
        d.reject();
    }
    EXPECT_EQ(f.Def->PrepareCode(), QStringLiteral("#128") + QStringLiteral("#0").repeated(10));
    {
        TCharDefinitionEditDialog d(*f.Item);
        d.show();
        QTest::mouseClick(d.Editor()->DotButton(0, 0), Qt::LeftButton);
        QTest::mouseClick(d.Editor()->DotButton(7, 10), Qt::LeftButton);
        d.accept();
    }
    EXPECT_EQ(f.Def->PrepareCode(), QStringLiteral("#0").repeated(10) + QStringLiteral("#1"));
}
