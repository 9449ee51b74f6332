/*
 * Builds the option pages of the set-up window from lists of captions and dataset field names. A
 * page is found in the container by a text key; Produce on its factory calls the class's Make,
 * which hands a field list to the shared page helpers or creates one of the widget classes defined
 * first, each reused with a different field name or prefix. The R27/R28 page alone adds behaviour
 * of its own: linked checks and a section of background files kept in step with the dataset.
 * RegisterSetupPageFactories has to run before a page is looked up.
 */
#include "printprog/shell/uQDSetupUIFactories.h"
#include "printprog/shell/uQDFilesDefaultAndPages.h"
#include "printprog/shell/uQDPageFilesVM.h"
#include "printprog/shell/uSetup.h"
#include "printprog/shell/uSetupELPConnection.h"
#include "printprog/shell/uSetupPages.h"

#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace QDSetupSpec;

// ---------------------------------------------------------------- forms

namespace {

// The heading and four checks that several pages share. Tare, net and gross mass are fixed and the
// caller chooses the second check: with prefix "LTEZalacznik" and count "SumaIloscWagonow" its
// field is "LTEZalacznik.SumaIloscWagonow". The check captioned as the sender's mass uses the
// field SumaMasaNetto, so search by field, not by caption.
QList<Spec> Sums4(const QString& prefix, const QString& count, const QString& countCaption)
{
    return {Grp(" Podsumowanie: "),
            {Spec::Check, QStringLiteral("Podsumowanie tary"), prefix + QStringLiteral(".SumaMasaTara")},
            {Spec::Check, countCaption, prefix + u'.' + count},
            {Spec::Check, QStringLiteral("Podsumowanie masy nadawcy"), prefix + QStringLiteral(".SumaMasaNetto")},
            {Spec::Check, QStringLiteral("Podsumowanie masy brutto"), prefix + QStringLiteral(".SumaMasaBrutto")}};
}

} // namespace

// A page with a single check. AFieldName is the complete field name, prefix included, unlike the
// other shared pages here, which take a prefix and add the field names themselves.
TfOpcjeWszystkieKopie::TfOpcjeWszystkieKopie(QWidget* AOwner, TDataSet* AOpcje, const QString& AFieldName) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("fOpcjeWszystkieKopie"));
    QDSetupFillFieldsPage(this, AOpcje,
                          {Grp(" Opcje wydruku: "), {Spec::Check, QStringLiteral("Drukuj wszystkie kopie formularza"), AFieldName}});
}

// The page becomes a child of AOwner and is deleted with it; made with a null owner, it belongs to
// the caller.
TfOpcjeWszystkieKopie* TfOpcjeWszystkieKopie::CreateForm(QWidget* AOwner, TDataSet* AOpcje, const QString& AFieldName)
{
    return new TfOpcjeWszystkieKopie(AOwner, AOpcje, AFieldName);
}

// AAxles chooses which count is summed. True gives the field SumaOsie with the axle caption, false
// gives SumaIloscWagonow with the wagon caption, so "CapTrainZalacznik" with true ends up with
// CapTrainZalacznik.SumaOsie. Field and caption are chosen by separate conditions and have to be
// changed together.
TfOpcjeListySumy4::TfOpcjeListySumy4(QWidget* AOwner, TDataSet* AOpcje, const QString& APrefix, bool AAxles) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("fOpcjeListySumy4"));
    QDSetupFillFieldsPage(this, AOpcje,
                          Sums4(APrefix, AAxles ? QStringLiteral("SumaOsie") : QStringLiteral("SumaIloscWagonow"),
                                AAxles ? QString::fromUtf8(SQDSumAxlesCaption) : QString::fromUtf8(SQDSumWagonsCaption)));
}

// Puts the copies check and the four sums on one page, where other carriers have a page for the
// form and another for its attachment. Both parts use the same prefix.
TfOpcjeListEgzemplarzeSumy::TfOpcjeListEgzemplarzeSumy(QWidget* AOwner, TDataSet* AOpcje, const QString& APrefix) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("fOpcjeListEgzemplarzeSumy"));
    QList<Spec> s{Grp(" Opcje wydruku: "),
                  {Spec::Check, QStringLiteral("Drukuj wszystkie egzemplarze formularza"), APrefix + QStringLiteral(".DrukWszystkieKopie")}};
    QList<Spec> sums = Sums4(APrefix, QStringLiteral("SumaIloscWagonow"), QString::fromUtf8(SQDSumWagonsCaption));
    // Sums4 starts with its own heading, which is dropped here so that the sums follow the copies
    // check under the one group: two entries and four sums make six. Should Sums4 ever begin with
    // something other than the heading, this line would remove a check instead.
    sums.removeFirst();
    QDSetupFillFieldsPage(this, AOpcje, s + sums);
}

// One field list for two attachment pages, told apart by APrefix. The names below are written bare
// and completed in the loop.
TfOpcjeCIECHZalacznik::TfOpcjeCIECHZalacznik(QWidget* AOwner, TDataSet* AOpcje, const QString& APrefix) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("fOpcjeCIECHZalacznik"));
    QList<Spec> s{Grp(" Opcje wydruku:  "), Chk("Podsumowanie masy tara", "SumaMasaTara"), Chk("Podsumowanie ilości osi", "SumaIloscOsi"),
                  Chk("Podsumowanie ilości wagonów", "SumaIloscWagony"), Chk("Podsumowanie masy brutto", "SumaMasaBrutto"),
                  Chk("Podsumowanie granicy obciążenia", "SumaGranicaObciazenia")};
    // Turns SumaIloscOsi into CIECHZalacznik.SumaIloscOsi, for example. An entry without a field
    // is passed over; given the prefix, it would hold a name ending in a dot and no longer count
    // as empty. The loop needs a reference, as a copy would leave the list unchanged.
    for (Spec& e : s)
        if (!e.Field.isEmpty())
            e.Field = APrefix + u'.' + e.Field;
    QDSetupFillFieldsPage(this, AOpcje, s);
}

// ---------------------------------------------------------------- factories

QWidget* TQDOptionsPageFactoryBase::Produce(QWidget* AOwner, TDataSet* AOpcje)
{
    // Records which children the owner had before Make runs, so that widgets already there are
    // told apart from those the failed page added. Without an owner there is nothing to compare
    // and the list stays empty.
    const QObjectList before = AOwner ? AOwner->children() : QObjectList();
    QWidget* page = nullptr;
    try {
        page = Make(AOwner, AOpcje);
    } catch (...) {
        // a page half made goes with the error
        if (AOwner)
            for (QObject* o : AOwner->children())
                if (!before.contains(o) && o->isWidgetType())
                    delete o;
        // The caller still gets the original error, with or without an owner; a null page is not
        // used as a sign of failure here.
        throw;
    }
    return page;
}

namespace {

// The R27 background files: the frame edits the set's model; the row's text
// goes into the model when it changes, the model's text into the row after
// each edit of the frame (not read back while it is written).
void AddBackgroundFiles(QWidget* APage)
{
    // Both parts are needed: the model holds the file names, the binder links the page to the
    // dataset. If either is absent the page simply goes without this section and its other
    // controls remain.
    IPtr<IQDOptionsFileNameVM> model = ServiceLocator::TryGetService<IQDOptionsFileNameVM>();
    TQDFieldBinder* binder = QDSetupPageBinder(APage);
    if (!model || !binder)
        return;
    auto* group = new QGroupBox(QStringLiteral("Opcje tła - tylko wykaz R27: "), APage);
    group->setObjectName(QStringLiteral("WykazR2x.PlikiGraficzne"));
    auto* frame = new TfDefaultAndPageFiles(group);
    (new QVBoxLayout(group))->addWidget(frame);
    // The page must have a QVBoxLayout, as the static_cast does not test it.
    auto* outer = static_cast<QVBoxLayout*>(APage->layout());
    // Puts the group just before the layout's last item: with five items it goes in at index 4 and
    // the old last one moves to 5. The stretch of 1 lets the group take spare height.
    outer->insertWidget(outer->count() - 1, group, 1);
    frame->SetViewModel(model);
    const QString field = QStringLiteral("WykazR2x.PlikiGraficznePlain");
    // Shared by the two handlers, which are kept after this function returns; a plain local
    // captured by reference would be gone by then.
    auto writing = std::make_shared<bool>(false);
    // Runs when the binder reports a load. An empty AField counts as a match, as does the files
    // field in any letter case, while a name such as R27UwagaNaMarginesie is ignored. The handler
    // holds its own reference to the model, but binder and frame are plain pointers and must still
    // exist when it is called.
    binder->OnLoaded = [binder, frame, model, field, writing](const QString& AField) {
        if (*writing || !(AField.isEmpty() || AField.compare(field, Qt::CaseInsensitive) == 0))
            return;
        // With no dataset, or one lacking the field, the model and the frame keep what they show.
        if (const TField* f = binder->DataSet() ? binder->DataSet()->FindField(field) : nullptr) {
            model->SetValues(f->AsString());
            // The frame is refreshed after the model has the new text; the other way round it
            // would draw the old files.
            frame->Refresh();
        }
    };
    frame->OnChanged = [binder, model, field, writing] {
        *writing = true;
        // The text from GetValues goes into the field as one value, just as SetValues takes it
        // back whole; single files are not stored separately.
        binder->WriteValue(field, model->GetValues());
        *writing = false;
    };
    // Comes last because a load made before OnLoaded was set could not have filled this frame.
    binder->Load();
}

// The R27/R28 page: the loaded and empty counts follow the wagon count and,
// clicked by the user, exclude each other.
class TQDOpcjeWykazR2xFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeWykazR2xFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        // Field names are given in full, since the page mixes bare R27 names with one under the
        // WykazR2x prefix and so has no common prefix to add.
        QWidget* page = QDSetupFieldsPage(
            AOwner, AOpcje,
            {Grp(" Opcje treści: "), Txt("Uwaga na marginesie:", "R27UwagaNaMarginesie"),
             Chk("Obsługi rozszerzone", "R27ObslugiRozszerzone"), Chk("Drukuj ilość wagonów", "R27DrukujIloscWagonow"),
             Chk("Drukuj ilość wagonów ładownych", "R27DrukujIloscWagonowLadownych"),
             Chk("Drukuj ilość wagonów próżnych", "R27DrukujIloscWagonowProznych"),
             Num("Ilość egzemplarzy:", "WykazR2x.IloscEgzemplarzy", 1, 10)});
        // The three boxes are looked up by object name, which is expected to equal the field name
        // in the list above. The pointers are used untested, so a field renamed there must be
        // renamed here as well.
        QCheckBox* count = page->findChild<QCheckBox*>(QStringLiteral("R27DrukujIloscWagonow"));
        QCheckBox* loaded = page->findChild<QCheckBox*>(QStringLiteral("R27DrukujIloscWagonowLadownych"));
        QCheckBox* empty = page->findChild<QCheckBox*>(QStringLiteral("R27DrukujIloscWagonowProznych"));
        // Captures the pointers by value, as the connection outlives Make. Switching the wagon
        // count off disables the other two boxes but leaves their ticks, which are there again
        // when it is switched on.
        auto follow = [=] {
            loaded->setEnabled(count->isChecked());
            empty->setEnabled(count->isChecked());
        };
        // Called once directly because toggled is sent only on a change, so a box that starts
        // unticked would otherwise leave the other two enabled.
        follow();
        QObject::connect(count, &QCheckBox::toggled, page, follow);
        // The clicked signal is not sent by setChecked, so the two connections cannot set each
        // other off, and values set by code are left as they are, even both on or both off. After
        // a user's click exactly one is ticked: unticking loaded ticks empty, and the reverse.
        QObject::connect(loaded, &QCheckBox::clicked, page, [=](bool on) { empty->setChecked(!on); });
        QObject::connect(empty, &QCheckBox::clicked, page, [=](bool on) { loaded->setChecked(!on); });
        // Done after the page is complete, since the new group takes its place from the layout's
        // existing items.
        AddBackgroundFiles(page);
        return page;
    }
};


// The plainest kind of factory, repeated below for other forms: Make names one field and the
// shared page does the rest. A new form of this kind needs such a class and a line in
// RegisterSetupPageFactories.
class TQDOpcjeListCTLFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCTLFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("CTL.DrukWszystkieKopie"));
    }
};

class TQDOpcjeListCMRFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCMRFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("CMR.DrukWszystkieKopie"));
    }
};

// The registration key is ListKolprem but the field lies under KolPremList. Key and prefix are
// independent texts, so changing one does not change the other.
class TQDOpcjeListKolpremFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListKolpremFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("KolPremList.DrukWszystkieKopie"));
    }
};

class TQDOpcjeListKoltarFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListKoltarFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("KolTarList.DrukWszystkieKopie"));
    }
};

class TQDOpcjeListCapTrainFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCapTrainFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("CapTrainList.DrukWszystkieKopie"));
    }
};

// The attachment has a page and a field prefix of its own, apart from CapTrainList used by the
// form itself. True selects the axle sum, CapTrainZalacznik.SumaOsie.
class TQDOpcjeListCapTrainZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCapTrainZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return new TfOpcjeListySumy4(AOwner, AOpcje, QStringLiteral("CapTrainZalacznik"), true);
    }
};

class TQDOpcjeListCDCargoFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCDCargoFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("CDCargoList.DrukWszystkieKopie"));
    }
};

class TQDOpcjeListCDCargoPLFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCDCargoPLFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("CDCargoPLList.DrukWszystkieKopie"));
    }
};

// The prefix here is plain CIECH, without the List ending that many of the other forms have.
class TQDOpcjeListCIECHCargoFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCIECHCargoFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("CIECH.DrukWszystkieKopie"));
    }
};

// The prefix is spelt EccoRail here and ECCORailZalacznik on the attachment page; copy each as it
// stands.
class TQDOpcjeListEccoRailFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListEccoRailFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("EccoRail.DrukWszystkieKopie"));
    }
};

// The field prefix resembles neither the class name nor the key ListOrlenKolej. Look for these
// options in the dataset by the literal below.
class TQDOpcjeListOrlenKolejFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListOrlenKolejFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return new TfOpcjeListEgzemplarzeSumy(AOwner, AOpcje, QStringLiteral("Lotos"));
    }
};

// A copies check followed by four sums, all under LTEList. The attachment repeats the sums under
// LTEZalacznik, so the two sets are stored apart.
class TQDOpcjeListLTEFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListLTEFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return new TfOpcjeListEgzemplarzeSumy(AOwner, AOpcje, QStringLiteral("LTEList"));
    }
};

// False selects the wagon count, so the second check is LTEZalacznik.SumaIloscWagonow and no axle
// sum is offered.
class TQDOpcjeListLTEZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListLTEZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return new TfOpcjeListySumy4(AOwner, AOpcje, QStringLiteral("LTEZalacznik"), false);
    }
};

class TQDOpcjeListOlavionFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListOlavionFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("OlavionList.DrukWszystkieKopie"));
    }
};

class TQDOpcjeListOlavionZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListOlavionZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return new TfOpcjeListySumy4(AOwner, AOpcje, QStringLiteral("OlavionZalacznik"), true);
    }
};

class TQDOpcjeListOrlenKoltransFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListOrlenKoltransFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("OrlenKoltransList.DrukWszystkieKopie"));
    }
};

class TQDOpcjeListOrlenKoltransZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListOrlenKoltransZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return new TfOpcjeListySumy4(AOwner, AOpcje, QStringLiteral("OrlenKoltransZalacznik"), true);
    }
};

class TQDOpcjeListPMTFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListPMTFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("PMTList.DrukWszystkieKopie"));
    }
};

class TQDOpcjeListSILVAFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListSILVAFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("SILVAList.DrukWszystkieKopie"));
    }
};

// Counts wagons, like the LTE attachment; the CapTrain, Olavion and OrlenKoltrans attachments pass
// true and count axles.
class TQDOpcjeListSILVAZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListSILVAZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return new TfOpcjeListySumy4(AOwner, AOpcje, QStringLiteral("SILVAZalacznik"), false);
    }
};

class TQDOpcjeListTranschemFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListTranschemFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return TfOpcjeWszystkieKopie::CreateForm(AOwner, AOpcje, QStringLiteral("TranschemList.DrukWszystkieKopie"));
    }
};

// Written as its own list because it joins a number with two checks. The field prefix is CIMSMGS,
// while the key has a slash: ListCIM/SMGS.
class TQDOpcjeListCIMSMGSFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCIMSMGSFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return QDSetupFieldsPage(AOwner, AOpcje, {Num("Liczba ceduł:", "CIMSMGS.DrukLiczbaCedul", 0, 99), Chk("Drukuj wszystkie kopie formularza", "CIMSMGS.DrukWszystkieKopie"),
              Chk("Drukuj tyły stron listów", "CIMSMGS.DrukTylyStron")});
    }
};

// Each choice pairs a number with its caption: 0 for none, 1 for only the goods common to all
// wagons, 2 for detailed. Keep the pairs together if the choices are reordered.
class TQDOpcjeELPUtilsFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeELPUtilsFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return QDSetupFieldsPage(AOwner, AOpcje, {Rad("Import - towar domyślny", "ELPTransfer.ImportCommodityDefault",
                  {{0, "Brak"}, {1, "Uproszczone (tylko towar wspólny dla wszystkich wagonów)"}, {2, "Szczegółowe"}}, false),
              Chk("Automatyczna korekta znaków diakrytycznych", "ELPTransfer.ExportCorrectChars")});
    }
};

// Does not use Sums4, because the field names differ: wagons are SumaIlosci and axles
// SumaLiczbaOsi here, against SumaIloscWagonow and SumaOsie there. The names are bare and the
// prefix is handed to Rebound once.
class TQDOpcjeListKolpremZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListKolpremZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return QDSetupFieldsPage(AOwner, AOpcje, Rebound("KolPremZalacznik",
                     {Grp(" Podsumowanie: "), Chk("Podsumowanie masy tara", "SumaTary"),
                      Chk("Podsumowanie granicy obciążenia", "SumaGranicaObciazenia"), Chk("Podsumowanie ilości osi", "SumaLiczbaOsi"),
                      Chk("Podsumowanie ilości wagonów", "SumaIlosci"), Chk("Podsumowanie masy netto", "SumaMasaNetto"),
                      Chk("Podsumowanie ilości przyborów", "SumaPrzyboryLiczba"), Chk("Podsumowanie masy przyborów", "SumaPrzyboryMasa"),
                      Chk("Podsumowanie masy brutto", "SumaMasaBrutto")}));
    }
};

class TQDOpcjeListCIECHCargoZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCIECHCargoZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return new TfOpcjeCIECHZalacznik(AOwner, AOpcje, QStringLiteral("CIECHZalacznik"));
    }
};

// Shares the widget of the CIECH attachment, so a check added to that class appears on both pages
// and needs a field under both prefixes.
class TQDOpcjeListEccoRailZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListEccoRailZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return new TfOpcjeCIECHZalacznik(AOwner, AOpcje, QStringLiteral("ECCORailZalacznik"));
    }
};

// The limit of 25 wagons is only part of the caption; the entry itself carries just the field
// DrukujJednaStrona, so editing the text here changes no number elsewhere in this list.
class TQDOpcjeListOrlenKolejZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListOrlenKolejZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return QDSetupFieldsPage(AOwner, AOpcje, Rebound("LotosZalacznik",
                     {Grp(" Opcje wydruku: "), Chk("Drukuj jedną stronę dla mniej niż 25-ciu wagonów", "DrukujJednaStrona"),
                      Grp(" Podsumowanie: "), Chk("Podsumowanie tary", "SumaMasaTara"), Chk("Podsumowanie ilości", "SumaIloscWagonow"),
                      Chk("Podsumowanie masy nadawcy", "SumaMasaNetto"), Chk("Podsumowanie masy brutto", "SumaMasaBrutto")}));
    }
};

// Three groups in one list, where a check belongs to the heading before it, so the order of
// entries matters. The margins are text entries in millimetres, not number entries like the sheet
// count of the CIM/SMGS page.
class TQDOpcjeListZalacznikPMTFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListZalacznikPMTFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return QDSetupFieldsPage(AOwner, AOpcje, Rebound("PMTZalacznik",
                     {Grp(" Marginesy: "), Len(Txt("Górny (mm):", "MarginesGorny"), 4), Len(Txt("Lewy (mm):", "MarginesLewy"), 4),
                      Grp(" Podsumowanie: "), Chk("Podsumowanie ilości", "SumaIloscWagonow"), Chk("Podsumowanie osi", "SumaOsie"),
                      Chk("Podsumowanie tary", "SumaMasaTara"), Chk("Podsumowanie masy netto", "SumaMasaNetto"),
                      Chk("Podsumowanie ilości przyborów", "SumaPrzyboryLiczba"), Chk("Podsumowanie masy przyborów", "SumaPrzyboryMasa"),
                      Chk("Podsumowanie granicy obciążenia", "SumaGranicaObciazenia"), Grp(" Stopka: "),
                      Txt("Uwaga na marginesie:", "StopkaUwaga")}));
    }
};

// Close to the page above with the 25-wagon caption, but this one says 30, offers an axle sum and
// has no gross mass, so the two lists cannot be merged as they are.
class TQDOpcjeListTranschemZalacznikFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListTranschemZalacznikFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return QDSetupFieldsPage(AOwner, AOpcje, Rebound("TranschemZalacznik",
                     {Grp(" Opcje wydruku: "), Chk("Drukuj jedną stronę dla mniej niż 30-tu wagonów", "DrukujJednaStrona"),
                      Grp(" Podsumowanie: "), Chk("Podsumowanie tary", "SumaMasaTara"), Chk("Podsumowanie masy nadawcy", "SumaMasaNetto"),
                      Chk("Podsumowanie ilości osi", "SumaOsie"), Chk("Podsumowanie ilości", "SumaIloscWagonow")}));
    }
};

// The wagon sum is SumaIloscWagony here, not the SumaIloscWagonow of Sums4; the two spellings are
// different fields.
class TQDOpcjeListCIMSMGSWykazWagonowFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCIMSMGSWykazWagonowFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return QDSetupFieldsPage(AOwner, AOpcje, Rebound("CIMSMGSWykazWagonow",
                     {Grp(" Podsumowanie: "), Chk("Podsumowanie ilości osi", "SumaIloscOsi"),
                      Chk("Podsumowanie ilości wagonów", "SumaIloscWagony"), Chk("Podsumowanie masy brutto", "SumaMasaBrutto"),
                      Chk("Podsumowanie masy tara", "SumaMasaTara")}));
    }
};

// The same sums as the CIM/SMGS wagon list plus SumaIloscUTI, under a separate prefix, so ticks on
// one page do not carry over to the other.
class TQDOpcjeListCIMSMGSWykazUTIFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListCIMSMGSWykazUTIFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return QDSetupFieldsPage(AOwner, AOpcje, Rebound("CIMSMGSWykazUTI",
                     {Grp(" Podsumowanie: "), Chk("Podsumowanie ilości osi", "SumaIloscOsi"),
                      Chk("Podsumowanie ilości wagonów", "SumaIloscWagony"), Chk("Podsumowanie ilości UTI", "SumaIloscUTI"),
                      Chk("Podsumowanie masy brutto", "SumaMasaBrutto"), Chk("Podsumowanie masy tara", "SumaMasaTara")}));
    }
};

// The key says wagon list, but the fields lie under SMGSZalacznik and have short names of their
// own, such as SumaNetto.
class TQDOpcjeListSMGSWykazWagonowFabryka : public TQDOptionsPageFactoryBase {
    HB_CLASS(TQDOpcjeListSMGSWykazWagonowFabryka, TQDOptionsPageFactoryBase)
protected:
    QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) override
    {
        return QDSetupFieldsPage(AOwner, AOpcje, Rebound("SMGSZalacznik",
                     {Grp(" Podsumowanie: "), Chk("Drukuj podsumowanie ilości wagonów", "SumaIlosc"),
                      Chk("Drukuj podsumowanie masy netto", "SumaNetto"), Chk("Drukuj podsumowanie masy do obliczeń", "SumaDoObliczen"),
                      Chk("Drukuj podsumowanie danych dla wagonu", "SumaDlaWagonu")}));
    }
};

// Registers T under the shared prefix followed by AKey, the name by which a page is asked for. T
// must implement IQDOptionsPageFactory. Keys are read as Latin-1, which suits the plain ASCII ones
// below; a key with Polish letters in UTF-8 would come out garbled.
template <class T>
void Register(const char* AKey)
{
    GlobalContainer().RegisterType<IQDOptionsPageFactory, T>(QString::fromLatin1(SSetupFactoryPrefix) + QString::fromLatin1(AKey));
}

} // namespace

// Ties each key to its factory class. The compiler checks the class but not the key, so a misspelt
// key still builds and the page is then not found under the expected name. Keys follow no strict
// pattern: CTL and CMR lack the List beginning, and some hold a slash or an underscore.
void RegisterSetupPageFactories()
{
    Register<TQDOpcjeListCTLFabryka>("CTL");
    Register<TQDOpcjeListCMRFabryka>("CMR");
    Register<TQDOpcjeListKolpremFabryka>("ListKolprem");
    Register<TQDOpcjeListKoltarFabryka>("ListKoltar");
    Register<TQDOpcjeListCapTrainFabryka>("ListCaptrain");
    Register<TQDOpcjeListCapTrainZalacznikFabryka>("ListCaptrainZalacznik");
    Register<TQDOpcjeListCDCargoFabryka>("ListCDCargo");
    Register<TQDOpcjeListCDCargoPLFabryka>("ListCDCargoPL");
    Register<TQDOpcjeListCIECHCargoFabryka>("ListCIECHCargo");
    Register<TQDOpcjeListEccoRailFabryka>("ListEccoRail");
    Register<TQDOpcjeListOrlenKolejFabryka>("ListOrlenKolej");
    Register<TQDOpcjeListLTEFabryka>("ListLTE");
    Register<TQDOpcjeListLTEZalacznikFabryka>("ListLTEZalacznik");
    Register<TQDOpcjeListOlavionFabryka>("ListOlavion");
    Register<TQDOpcjeListOlavionZalacznikFabryka>("ListOlavionZalacznik");
    Register<TQDOpcjeListOrlenKoltransFabryka>("ListOrlenKoltrans");
    Register<TQDOpcjeListOrlenKoltransZalacznikFabryka>("ListOrlenKoltransZalacznik");
    Register<TQDOpcjeListPMTFabryka>("ListPMT");
    Register<TQDOpcjeListSILVAFabryka>("ListSILVA");
    Register<TQDOpcjeListSILVAZalacznikFabryka>("ListSILVAZalacznik");
    Register<TQDOpcjeListTranschemFabryka>("ListTranschem");
    Register<TQDOpcjeListCIMSMGSFabryka>("ListCIM/SMGS");
    Register<TQDOpcjeELPUtilsFabryka>("PKPCargoELP_Utils");
    Register<TQDOpcjeListKolpremZalacznikFabryka>("ListKolpremZalacznik");
    Register<TQDOpcjeListCIECHCargoZalacznikFabryka>("ListCIECHCargoZalacznik");
    Register<TQDOpcjeListEccoRailZalacznikFabryka>("ListEccoRailZalacznik");
    Register<TQDOpcjeListOrlenKolejZalacznikFabryka>("ListOrlenKolejZalacznik");
    Register<TQDOpcjeListZalacznikPMTFabryka>("ListPMTZalacznik");
    Register<TQDOpcjeListTranschemZalacznikFabryka>("ListTranschemZalacznik");
    Register<TQDOpcjeListCIMSMGSWykazWagonowFabryka>("ListCIM/SMGS_WykazWagonow");
    Register<TQDOpcjeListCIMSMGSWykazUTIFabryka>("ListCIM/SMGS_WykazUTI");
    Register<TQDOpcjeListSMGSWykazWagonowFabryka>("ListSMGS_WykazWagonow");
    Register<TQDOpcjeWykazR2xFabryka>("WykazR2x");
    // the pages that need services of their own, in their units
    RegisterSetupPageFactoriesOfServices();
    RegisterSetupELPConnectionFactory();
}
