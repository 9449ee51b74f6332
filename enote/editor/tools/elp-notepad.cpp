// A carrier pick-list as a user meets it: the named notepad of the e-note
// editors over the dictionaries of a profile folder (its ELP/ store and its
// dbparams.ini for the rail reference data and the DIUM stations), with the
// registrations the print program makes. "Wybierz" closes the window and the
// chosen row's first two columns are printed ("<key>\t<name>"); closing
// prints nothing.
//
//     elp-notepad <profile-folder> <notepad> [<DIUM country number>]
//     elp-notepad <profile-folder> --list      the notepads, one a line

#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/editor/HbELPPKPCargoUI.Notepads.h"
#include "enote/editor/uELPCommon.DataSets.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbFrameworkTypes.h"
#include "framework/data/HbFrameworkDataTypes.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbFrameworkUiTypes.h"
#include "framework/ui/grid/HbGridTypes.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/ui/notepad/HbNotepadFolderTypes.h"
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "framework/ui/stores/HbStoresTypes.h"
#include "framework/uCommonIntf.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Every folder of the profile is the one folder given.
class TProfileFolder : public TInterfacedObject, public virtual ICommonParametryPliki {
public:
    explicit TProfileFolder(const QString& folder) : FFolder(folder) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetFolderDane() override { return FFolder; }
    QString GetFolderProfilAplikacji() override { return FFolder; }
    QString GetFolderProfilUzytkownika() override { return FFolder; }
    QString GetPlikNazwaDbParamsIni() override { return FFolder + QStringLiteral("/dbparams.ini"); }
    QString GetProfilOpis() override { return QString(); }
    QString Rozwin(const QString& value) override { return value; }

private:
    QString FFolder;
};

} // namespace

int main(int argc, char** argv)
{
    THbApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("elp-notepad"));
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4 || !QFileInfo(args[1]).isDir()) {
        std::fprintf(stderr, "usage: elp-notepad <profile-folder> <notepad>|--list [<DIUM country number>]\n");
        return 2;
    }
    int rc = 1;
    try {
        RegisterFrameworkTypes();
        RegisterFrameworkDataTypes();
        RegisterFrameworkUiTypes();
        RegisterFrameworkUiGridTypes();
        RegisterFrameworkUiStoresTypes();
        RegisterFrameworkUiNotepadTypes();
        RegisterDBTypes();
        TContainer& c = GlobalContainer();
        c.RegisterInstance<ICommonParametryPliki>(
            IPtr<ICommonParametryPliki>(new TProfileFolder(QDir(args[1]).absolutePath())));
        RegisterHbADConnManagerIniFile();
        RegisterHbELPPKPCargoTypes();
        RegisterHbELPPKPCargoUITypes();
        if (args[2] == QLatin1String("--list")) {
            for (const auto& def : ELPNotepads())
                std::printf("%s\n", def.Name);
            rc = 0;
        } else {
            IPtr<IHbNotepads> notepads = c.Resolve<IHbNotepads>();
            THbNotepad* notepad = notepads->GetNotatnik(args[2]);
            if (!notepad)
                throw Exception(QStringLiteral("Nie ma notatnika %s"), {args[2]});
            auto* data = dynamic_cast<THbNotepadDataOptionsExternalDataSet*>(notepad->DataOptions());
            if (auto* dium = data ? dynamic_cast<TDIUMStacjeDataSet*>(data->DataSet()) : nullptr)
                dium->Params().ParamByName(QStringLiteral("p_KrajNumer")).Value =
                    Variant(args.size() > 3 ? args[3] : QString());
            if (notepad->ExecuteModal(true) == QDialog::Accepted) {
                QStringList values;
                for (int i = 0; i < notepad->Columns()->Count() && i < 2; ++i)
                    values << VarToStr(notepad->ColumnValue(notepad->Columns()->Items(i)->FieldName()));
                std::printf("%s\n", values.join(u'\t').toUtf8().constData());
                rc = 0;
            }
            notepad->FormRelease();
            notepads->Release();
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "elp-notepad: %s\n", e.Message().toUtf8().constData());
        rc = 2;
    }
    GlobalContainer().Clear();
    return rc;
}
