/*
 * Edits a report template as plain text inside the repository editor. Selecting a node hands its
 * object to the form, which shows the text and remembers only the repository path; a non-empty
 * path is the form's sign that something is loaded. Saving, by button or by loss of focus, goes
 * through one method that tries the text on a throwaway engine, looks the stream up by path and
 * only then overwrites it. The document's modified flag ties loading and saving together: loading
 * and a successful save clear it, and a save writes nothing while it is clear.
 */
#include "editor/app/wizards/widgets/uRvAppReportEditor.h"

#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "platform/report/ReportEngine.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString SOdrzucony = QStringLiteral("Szablon raportu nie został zapisany: %1");

// Where report templates lie: the report editor's own two paths and the
// template of the shipped report, at either configuration level.
const char* const kSciezki[] = {
    "\\Instancja\\Raporty\\Awizo\\Raport",
    "\\Aplikacja\\Raporty\\Awizo\\Raport",
    "\\Instancja\\Raporty\\Wagony\\Szablon",
    "\\Aplikacja\\Raporty\\Wagony\\Szablon",
};

}  // namespace

TfReportEditor::TfReportEditor(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("TfReportEditor"));
    auto* uklad = new QVBoxLayout(this);
    mmSzablon = new QPlainTextEdit(this);
    mmSzablon->setObjectName(QStringLiteral("mmSzablon"));
    mmSzablon->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmSzablon->installEventFilter(this);
    uklad->addWidget(mmSzablon, 1);
    auto* dol = new QHBoxLayout;
    lblBlad = new QLabel(this);
    lblBlad->setObjectName(QStringLiteral("lblBlad"));
    lblBlad->setWordWrap(true);
    lblBlad->setStyleSheet(QStringLiteral("color: #b00000"));
    dol->addWidget(lblBlad, 1);
    btnZapisz = new QPushButton(QStringLiteral("Zapisz szablon"), this);
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    dol->addWidget(btnZapisz);
    uklad->addLayout(dol);
    connect(btnZapisz, &QPushButton::clicked, this, [this] { Zapisz(); });
    Wczytaj(nullptr, QString());
}

void TfReportEditor::Wczytaj(TMemoryStream* AStream, const QString& APath)
{
    // Without a stream the path is dropped too, so a later Zapisz returns at once instead of
    // writing to a node that is no longer shown.
    FSciezka = AStream ? APath : QString();
    lblBlad->clear();
    mmSzablon->setPlainText(AStream ? QString::fromUtf8(AStream->Data()) : QString());
    // Loaded text must not count as a user's change, or merely leaving the field would rewrite the
    // stream.
    mmSzablon->document()->setModified(false);
    mmSzablon->setEnabled(AStream != nullptr);
    btnZapisz->setEnabled(AStream != nullptr);
}

bool TfReportEditor::Zapisz()
{
    // an unchanged template leaves its stream as it is
    if (FSciezka.isEmpty() || !mmSzablon->document()->isModified())
        return true;
    const QByteArray tekst = mmSzablon->toPlainText().toUtf8();
    TMemoryStream* strumien = nullptr;
    try {
        // The trial engine is local and is discarded; a text it cannot load throws here, before
        // the stream has been touched.
        TfrxReportEngine proba;
        proba.LoadFromString(tekst);
        // Looked up inside the try block, so a missing stream is reported in lblBlad like a
        // rejected template.
        strumien = Stream();
        if (!strumien)
            throw Exception(QStringLiteral("Nie znaleziono szablonu raportu: %s"), {FSciezka});
    } catch (const Exception& e) {
        lblBlad->setText(SOdrzucony.arg(e.Message()));
        // The modified flag stays set, so the next loss of focus or button press tries again.
        return false;
    }
    // Clearing first keeps the tail of a longer old template from remaining behind a shorter new
    // one.
    strumien->Clear();
    strumien->WriteBytes(tekst);
    strumien->SetPosition(0);
    mmSzablon->document()->setModified(false);
    lblBlad->clear();
    return true;
}

TMemoryStream* TfReportEditor::Stream() const
{
    if (FSciezka.isEmpty())
        return nullptr;
    try {
        IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
        return repo ? dynamic_cast<TMemoryStream*>(repo->GetStream(FSciezka)) : nullptr;
    } catch (const Exception&) {
        return nullptr;  // gone from the repository
    }
}

bool TfReportEditor::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // leaving the text writes it back, as leaving a designer would
    if (AWatched == mmSzablon && AEvent->type() == QEvent::FocusOut)
        Zapisz();
    return QWidget::eventFilter(AWatched, AEvent);
}

TReportEditor::TReportEditor() : FForm(new TfReportEditor(nullptr)) {}

TReportEditor::~TReportEditor()
{
    delete FForm;
}

QWidget* TReportEditor::GetControl()
{
    return FForm;
}

void TReportEditor::SetObjectInfo(const IPtr<IHbObjRepoStructSelectedObject>& AInfo)
{
    TObject* o = AInfo ? AInfo->GetCurrentObject() : nullptr;
    // A null object, or one of another class, casts to null, which empties and disables the form.
    FForm->Wczytaj(dynamic_cast<TMemoryStream*>(o), AInfo ? AInfo->GetCurrentObjectPath() : QString());
}

void RegisterRvAppReportEditor()
{
    ClassRegistrar<TReportEditor>();
    // a program without the repository editor has no registry of its editors
    IPtr<IHbObjRepoEditorsRegistry> edytory = ServiceLocator::TryGetService<IHbObjRepoEditorsRegistry>();
    if (!edytory)
        return;
    for (const char* p : kSciezki)
        edytory->RegisterEditor(QString::fromLatin1(p), TReportEditor::StaticClass());
}
