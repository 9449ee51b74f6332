// The texts and menus the build compiles into zasoby.res: the numbered texts
// the parameters upgrade, the backup message and the file look-ups read, and
// the commands of the document windows reachable from the menu bar.
#include "editor/model/uRvAppIntf.h"
#include "platform/rtl/Streams.h"
#include "textui/Menus.h"
#include "textui/ResourceFile.h"
#include "textui/Views.h"
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString Text(int ANumber)
{
    static IPtr<IRvAppTeksty> teksty = LoadRvAppTeksty(QStringLiteral(TEXTUI_RESOURCE_FILE));
    return teksty->Tekst(ANumber);
}

// A view ends with Free (its Done frees what it owns: a loaded menu bar its
// menu, a status line its definitions), never with a bare delete.
struct TFreeView {
    void operator()(tv::TObject* AView) const { AView->Free(); }
};
template <class T>
using TViewPtr = std::unique_ptr<T, TFreeView>;

template <class T>
TViewPtr<T> View(const char* AKey)
{
    tv::RegisterResourceTypes();
    tv::RegisterViewsTypes();
    tv::RegisterMenusTypes();
    tv::TTvResourceFile res(std::make_unique<TFileStream>(QStringLiteral(TEXTUI_RESOURCE_FILE), fmOpenRead));
    tv::TObject* o = res.Get(QString::fromLatin1(AKey));
    auto* v = dynamic_cast<T*>(o);
    if (!v && o)
        o->Free();
    return TViewPtr<T>(v);
}

}  // namespace

TEST(ShippedTexts, UpgradeTextsAreUsableAsTheParametersUpgradeReadsThem)
{
    EXPECT_FALSE(Text(3222).isEmpty());
    // the permit line goes into a text of at most 125 characters
    EXPECT_FALSE(Text(3223).isEmpty());
    EXPECT_LE(Text(3223).size(), 125);
    // 33 whole numbers of at most three digits: none is cut or read as 0
    for (int n : {10051, 10070}) {
        const QStringList words = Text(n).split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(words.size(), 33) << n;
        for (const QString& w : words)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{1,3}$")).match(w).hasMatch()) << n << " " << w.toStdString();
    }
    // error 150 of the backup copy is a write-protected disk
    EXPECT_TRUE(Text(3232).contains(QStringLiteral("zabezpieczony przed zapisem")));
}

TEST(ShippedTexts, FileNameTextsNameAFileOfTheMasksFolder)
{
    for (int n : {9029, 9157, 9183}) {
        const QString name = Text(n);
        EXPECT_FALSE(name.isEmpty()) << n;
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) << n;
    }
    // the installation's own files are there (9029 names a file of old
    // versions, read only when a user has one)
    for (int n : {9157, 9183})
        EXPECT_TRUE(QFile::exists(QStringLiteral(CARV_DATA_DIR "/Maski/") + Text(n))) << n;
}

TEST(ShippedTexts, MenuBarReachesTheDocumentAndOptionsCommands)
{
    auto bar = View<tv::TMenuBar>("MyMenuPl");
    ASSERT_TRUE(bar);
    // save, save as; clipboard, macro, same-name fields, pick list; folders,
    // keyboard languages; parameters save, save as and open; go to, load
    // calculation; the desk tools and the about box; the notepads, edited
    // and their active entries
    for (uint32_t c : {153u,  154u,  111u,  112u,  113u,  114u,  117u,  118u,  119u,  120u,  188u,  1122u, 3432u,
                       1123u, 1127u, 1126u, 144u,  162u,  1200u, 1201u, 1202u, 1203u, 1142u, 1143u, 1144u, 1145u,
                       1153u, 1154u, 1157u, 1159u, 1147u, 1148u, 1149u, 1151u, 1155u, 1156u, 1158u, 1160u})
        EXPECT_TRUE(bar->FindItemByCommand(c)) << c;
    auto line = View<tv::TStatusLine>("MyStatusLine");
    ASSERT_TRUE(line);
    bool save = false;
    for (tv::TStatusDef* d = line->Defs; d; d = d->Next)
        for (tv::TStatusItem* i = d->Items; i; i = i->Next)
            save = save || i->Command == 153;
    EXPECT_TRUE(save);
}
