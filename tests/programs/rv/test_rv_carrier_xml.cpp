// A carrier CIM e-consignment note of two wagons opened in rv in a tmux
// pane: the note becomes its CIM 2006 letter and its wagon list, each in a
// form window of its own that has no file (the XML is never written over).

#include "RvPrintTest.h"

namespace {

class RvCarrierXml : public RvPrintTest {};

TEST_F(RvCarrierXml, ACimNoteOpensAsItsLetterAndWagonListWindows)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(DskNaPlik()));
    TTmuxSession t(QStringLiteral("carv-rv-carrier-xml"));
    ASSERT_NO_FATAL_FAILURE(UseSheet(QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/cim_2wagons.xml"),
                                     QStringLiteral("cim_2wagons.xml")));
    StartRv(t);
    // the wagon list opens last and is in front, the letter behind it, each
    // titled by its kind alone
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wykaz wagonów CIM 2"))) << t.Screen().toStdString() << Err().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("  2  72085120"))) << t.Screen().toStdString();
    t.Keys({"F6"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("List przewozowy CIM 1"))) << t.Screen().toStdString();
    // (3601, 1) carries the note's CUV mark
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Przewóz według CUV:  X"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral(" EUR* 185000"))) << t.Screen().toStdString();
    const QString screen = t.Screen();
    EXPECT_FALSE(screen.contains(QStringLiteral("cim_2wagons.xml"))) << "no window keeps the XML as its file\n"
                                                                     << screen.toStdString();
    // the two windows, letter and list, and nothing was written beside the note
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("cim_2wagons*")}, QDir::Files),
              QStringList{QStringLiteral("cim_2wagons.xml")});
    // the form may take the converted values its own way: rv asks whether
    // to keep them, and they are not kept
    Quit(t, TPytanie::DokumentyOdrzuc);
}

}  // namespace
