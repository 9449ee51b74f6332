// The editor of report templates in the object-repository editor window:
// picked for the report template paths, it shows the template's text and
// writes a changed text back only when the report engine loads it; a
// refused text leaves the stored template as it was, and so does an
// unchanged one. Runs offscreen over a repository in a temporary folder.

#include "editor/app/wizards/widgets/uRvAppReportEditor.h"

#include "framework/ui/objrepo/HbAFObjRepoEditorContainer.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorForm.h"
#include "framework/ui/objrepo/ObjRepoWindowFixture.h"
#include "platform/rtl/Streams.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const QByteArray kSzablon = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<report version=\"1\" Name=\"Wagony\">\r\n"
                            "  <page Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\"/>\r\n"
                            "</report>\r\n";

const QString kSciezka = QStringLiteral("\\Aplikacja\\Raporty\\Wagony\\Szablon");

class ReportEditor : public ObjRepoWindowFixture {
protected:
    void SetUp() override
    {
        ObjRepoWindowFixture::SetUp();
        RegisterRvAppReportEditor();
        PutStream(QStringLiteral("\\Aplikacja\\Raporty\\Wagony"), QStringLiteral("Szablon"), kSzablon);
        PutStream(QStringLiteral("\\Aplikacja\\Raporty\\Wagony"), QStringLiteral("Inne"), kSzablon);
        Repo->Save();
    }
    void TearDown() override
    {
        delete Form;
        ObjRepoWindowFixture::TearDown();
    }
    void PutStream(const QString& AGroup, const QString& AName, const QByteArray& ABytes)
    {
        Repo->PreparePath(AGroup);
        auto* g = dynamic_cast<THbOptionsGroup*>(Repo->GetContainer(AGroup));
        ASSERT_NE(g, nullptr);
        THbOptionsItem* item = g->Group()->Add();
        item->SetOptionClass(THbObjRepoStream::StaticClass());
        item->Option()->SetName(AName);
        TMemoryStream data(ABytes);
        static_cast<THbCustomObjRepoStream*>(item->Option())->WriteStreamToXMLDocument(&data);
    }
    // The repository editor at the root, as command 3447 opens it, with the
    // node of the path picked; its editor when it is the report editor.
    TReportEditor* Open(const QString& APath)
    {
        IPtr<IHbObjRepoEditorForm> f = FMCreateInterface<IHbObjRepoEditorForm>(nullptr, true);
        Form = dynamic_cast<TfObjRepoEditorForm*>(f->GetForm());
        Form->SetRootPath(QStringLiteral("\\"));
        Form->Show();
        QCoreApplication::processEvents();
        Pick(Form->Editor()->Structure(), APath);
        return dynamic_cast<TReportEditor*>(Form->Editor()->Editor().get());
    }
    // The stored bytes, read again from the files.
    QByteArray Stored(const QString& APath = kSciezka)
    {
        delete Form;
        Form = nullptr;
        Reopen();
        std::unique_ptr<TMemoryStream> s(Repo->GetStreamClone(APath));
        return s ? s->Data() : QByteArray("<none>");
    }
    // Types the text over the whole template, as a user does.
    static void Wpisz(TReportEditor* AEditor, const QString& ATekst)
    {
        AEditor->Form()->mmSzablon->selectAll();
        AEditor->Form()->mmSzablon->insertPlainText(ATekst);
    }
    TfObjRepoEditorForm* Form = nullptr;
};

TEST_F(ReportEditor, IsTheEditorOfTheTemplatePathsOnly)
{
    TReportEditor* e = Open(kSciezka);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(static_cast<TStream*>(e->Form()->Stream()), Repo->GetStream(kSciezka));
    EXPECT_EQ(e->Form()->mmSzablon->toPlainText(), QString::fromUtf8(kSzablon).remove(u'\r'));
    EXPECT_TRUE(e->Form()->isVisible());
    // another stream beside it is no template
    Pick(Form->Editor()->Structure(), QStringLiteral("\\Aplikacja\\Raporty\\Wagony\\Inne"));
    EXPECT_EQ(dynamic_cast<TReportEditor*>(Form->Editor()->Editor().get()), nullptr);
}

TEST_F(ReportEditor, ATemplateTheEngineRejectsIsRefusedAndTheStoredOneStays)
{
    const struct {
        const char* Tekst;
        const char* Powod;
    } przypadki[] = {
        {"<report version=\"1\"><page", "Invalid report template: "},
        {"<raport/>", "no <report> element"},
        {"<report version=\"2\"/>", "unsupported version 2"},
    };
    TReportEditor* e = Open(kSciezka);
    ASSERT_NE(e, nullptr);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Tekst);
        Wpisz(e, QString::fromUtf8(p.Tekst));
        e->Form()->btnZapisz->click();
        const QString blad = e->Form()->lblBlad->text();
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Szablon raportu nie został zapisany: "))) << blad.toStdString();
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.Powod))) << blad.toStdString();
        EXPECT_EQ(e->Form()->Stream()->Data(), kSzablon);
    }
    // the repository saved with the refused text still in the editor
    Form->btnSave->click();
    EXPECT_EQ(Stored(), kSzablon);
}

TEST_F(ReportEditor, AnAcceptedTemplateIsStoredWhenSavedOrLeft)
{
    TReportEditor* e = Open(kSciezka);
    ASSERT_NE(e, nullptr);
    const QString nowy = QString::fromUtf8(kSzablon).remove(u'\r').replace(QStringLiteral("Wagony"), QStringLiteral("Wagony łódzkie"));
    Wpisz(e, nowy);
    e->Form()->btnZapisz->click();
    EXPECT_TRUE(e->Form()->lblBlad->text().isEmpty());
    EXPECT_EQ(e->Form()->Stream()->Data(), nowy.toUtf8());
    Form->btnSave->click();
    EXPECT_EQ(Stored(), nowy.toUtf8());

    // leaving the text writes it back too
    e = Open(kSciezka);
    ASSERT_NE(e, nullptr);
    Form->activateWindow();
    e->Form()->mmSzablon->setFocus();
    Wpisz(e, QStringLiteral("<report version=\"1\" Name=\"X\"/>"));
    QFocusEvent wyjscie(QEvent::FocusOut);
    QCoreApplication::sendEvent(e->Form()->mmSzablon, &wyjscie);
    Form->btnSave->click();
    EXPECT_EQ(Stored(), QByteArray("<report version=\"1\" Name=\"X\"/>"));
}

TEST_F(ReportEditor, AnUnchangedTemplateKeepsItsBytes)
{
    TReportEditor* e = Open(kSciezka);
    ASSERT_NE(e, nullptr);
    // the text shows without CR, yet an unchanged template is not rewritten
    e->Form()->btnZapisz->click();
    QFocusEvent wyjscie(QEvent::FocusOut);
    QCoreApplication::sendEvent(e->Form()->mmSzablon, &wyjscie);
    Form->btnSave->click();
    EXPECT_EQ(Stored(), kSzablon);
}

}  // namespace
