/*
 * Translates the ids stored in process properties to the text an inspector shows and back, and
 * lists the values it can offer. The field functions share one path: the component gives its
 * document kind, the kind gives a repository path, and the node there gives the field-name map. A
 * missing service, node or map leads to a number as text or an empty list, not to an error. The
 * registering functions tie the same ids to special property types, so they have to run once the
 * process classes exist, and the unregistering undoes the value list and the removable kinds.
 */
#include "editor/processes/uRvDocDesignEditors.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/processes/uHbSelectValues.h"
#include "editor/processes/uRvDocDanePola.h"
#include "editor/processes/uRvDocEdycjaAuto.h"
#include "editor/processes/uRvDocGenerowanie.h"
#include "editor/processes/uRvDocProcesyPomocnicze.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "platform/rtl/StringList.h"

#include <QCollator>
#include <algorithm>

namespace {

// Null when no repository is registered, so each caller tests the result before using it.
IPtr<IHbObjectRepository> Repo()
{
    return ServiceLocator::TryGetService<IHbObjectRepository>();
}

// The kind's field-name map as the repository keeps it (nil without one).
const TRvPolaInfo* PolaInfo(const QString& ADocId)
{
    // HasOptions is asked before FindObject, and the cast turns a node of another class into null
    // as well. The map returned is a plain pointer that holds no reference: callers read it at
    // once and do not keep it.
    const IPtr<IHbObjectRepository> repo = Repo();
    const QString path = QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\%1\\Struktura").arg(ADocId);
    if (!repo || !repo->HasOptions(path))
        return nullptr;
    return dynamic_cast<const TRvPolaInfo*>(repo->FindObject(path));
}

// Compares by the rules of the user's language and without regard to case, not by character code.
// The stable sort leaves names that compare equal, such as "Waga" and "WAGA", in the order they
// came in.
void Sort(QStringList& AList)
{
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(AList.begin(), AList.end(), [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
}

struct TKindClass {
    const char* Kind;
    const char* Class;
    const char* Desc;
};
// The option classes of the processes and the kinds they are kept under;
// the first five are removed again at shutdown.
constexpr TKindClass kKindClasses[] = {
    {"Aplikacja - procesy", "TRvDokProcesWykonawca", "Procesy - wykonawca"},
    {"Aplikacja - procesy", "TRvDokProcesyRepozytorium", "Procesy - repozytorium"},
    {"Aplikacja - procesy", "TRvDokProcesUstawMakra", "Dokument - ustaw makra"},
    {"Railvantis", "TViewsMediatorOptions", "Mediator grup kontrolek"},
    {"Makra", "THbMacroInfo", "Definicje makr"},
    {"Dokumenty", "TRvDocEditAttributes", "Dokumenty - atrybuty pól"},
};
// Unregistering walks the table by index, 0 to 4, so the order of the rows matters: a new row that
// must be removed again has to stand before the "Dokumenty" row, and this count has to grow with
// it.
constexpr int kKindClassesRemoved = 5;

// The id properties of the process classes get the types the inspector
// gives editors of their own (same kind: stored as before).
void DeclareType(TClass AClass, const char* AProp, const char* AType)
{
    // AType must be a name BuiltinTypeInfo knows, because its Kind is read for the comparison. The
    // property record is shared, so the new type is seen wherever the class's properties are
    // looked up. A property of another Kind is left alone, which keeps the stored form unchanged.
    const TypeInfo* type = BuiltinTypeInfo(AType);
    for (const std::shared_ptr<PropertyInfo>& p : AClass->OwnProperties())
        if (p->Name == QLatin1String(AProp) && p->Type && p->Type->Kind == type->Kind)
            p->Type = type;
}

}  // namespace

QString RvDesignDocumentId(TObject* AComponent)
{
    if (!AComponent)
        return QString();
    // no reference on a component that implements it: the inspector's
    // objects are owned by their repository node
    if (auto* own = dynamic_cast<IDocumentId*>(AComponent))
        return own->GetDocId();
    // Reached when the object does not inherit the interface in C++ but may still answer a query
    // for it. Here a counted reference is taken and dropped on return.
    IPtr<IDocumentId> known;
    if (!Supports<IDocumentId>(AComponent, &known) || !known)
        return QString();
    return known->GetDocId();
}

// The special ids -1 and 0 are settled before the repository is asked, so they read the same for a
// component without a kind. An id the map lacks raises an exception that is swallowed here: id 17
// without a name becomes "17", which RvDokumentPoleIdFromText turns back into 17.
QString RvDokumentPoleIdText(TObject* AComponent, int32_t AId)
{
    if (AId == -1)
        return RV_DOKUMENT_POLE_DOWOLNE;
    if (AId == 0)
        return QString();
    const QString kind = RvDesignDocumentId(AComponent);
    if (!kind.isEmpty())
        if (const TRvPolaInfo* map = PolaInfo(kind)) {
            try {
                return map->PolaInfo().NameById(AId);
            } catch (const EPoleNieZnalezione&) {
            }
        }
    return QString::number(AId);
}

QStringList RvDokumentPoleIdValues(TObject* AComponent)
{
    QStringList names;
    const QString kind = RvDesignDocumentId(AComponent);
    const TRvPolaInfo* map = kind.isEmpty() ? nullptr : PolaInfo(kind);
    if (!map)
        return names;
    // Fields without a name are left out, since an empty choice would be read back as id 0.
    for (int i = 0; i < map->PolaInfo().Count(); ++i)
        if (const QString n = map->PolaInfo().Items(i)->Nazwa(); !n.isEmpty())
            names << n;
    Sort(names);
    // Added after the sorting so that it stays at the head of the list whatever the names are.
    names.prepend(RV_DOKUMENT_POLE_DOWOLNE);
    return names;
}

// Tries the name before the number, so a field actually named "12" wins over the id 12. Text that
// is neither a known name nor a whole 32-bit number, such as "12a", gives 0, the same as blank
// text.
int32_t RvDokumentPoleIdFromText(TObject* AComponent, const QString& AText)
{
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return 0;
    if (text == RV_DOKUMENT_POLE_DOWOLNE)
        return -1;
    const QString kind = RvDesignDocumentId(AComponent);
    if (!kind.isEmpty())
        if (const TRvPolaInfo* map = PolaInfo(kind)) {
            try {
                return map->PolaInfo().IdByName(text);
            } catch (const EPoleNieZnalezione&) {
            }
        }
    bool ok = false;
    const int32_t id = text.toInt(&ok);
    return ok ? id : 0;
}

QStringList RvSzablonIdValues()
{
    QStringList names;
    const IPtr<IHbObjectRepository> repo = Repo();
    if (!repo || !repo->HasOptions(RV_SZABLONY_DANE_FOLDER))
        return names;
    TStringList list;
    repo->GetOptionsList(RV_SZABLONY_DANE_FOLDER, list, {});
    for (int i = 0; i < list.Count(); ++i)
        names << list.Strings(i);
    Sort(names);
    return names;
}

QStringList RvDokumentIdValues()
{
    QStringList ids;
    const IPtr<IHbObjectRepository> repo = Repo();
    if (!repo || !repo->HasOptions(RV_DOKUMENTY_LISTA_PATH))
        return ids;
    // A node of another class at this path counts as no catalogue and gives an empty list.
    const auto* catalogue = dynamic_cast<const TRvDokumentyInfo*>(repo->FindObject(RV_DOKUMENTY_LISTA_PATH));
    if (!catalogue)
        return ids;
    for (int i = 0; i < catalogue->Dokumenty().Count(); ++i)
        ids << catalogue->Dokumenty().GetItems(i)->DokumentId();
    return ids;
}

void RegisterRvDocDesignTypes()
{
    DeclareType(TRvDokCustomProcesPole::StaticClass(), "Id", "TRvDokumentPoleId");
    DeclareType(TRvDokProcesPolaAktywneItem::StaticClass(), "Id", "TRvDokumentPoleId");
    DeclareType(TPrepareCustomDataItem::StaticClass(), "StructureGUID", "TDataStructureId");
    DeclareType(TRvDokEdycjaAuto::StaticClass(), "DokumentId", "TRvDokumentId");
    DeclareType(TRvGenerowanieDokumentProcesItem::StaticClass(), "DokumentId", "TRvDokumentId");
    // The link hangs on the same type record that was just put on StructureGUID, and the values go
    // under the same list id. If either differed, the property would find no choices. The GUID
    // text is the stored value and the interface name is what the user sees.
    THbSelectValuesPropertyLinks::RegisterTypeSelect(BuiltinTypeInfo("TDataStructureId"), RV_APP_PROCESS_DATA_STRUCT_ID);
    for (const TRvProcessDataStructId& s : kRvProcessDataStructIds)
        THbSelectValuesRegistry::RegisterValue(RV_APP_PROCESS_DATA_STRUCT_ID, QString::fromLatin1(s.Guid),
                                               QString::fromLatin1(s.Name));
    for (const TKindClass& k : kKindClasses) {
        // Runs for each row, so "Aplikacja - procesy" is registered three times with the same
        // name. Kinds and descriptions go through fromUtf8 because a description holds a letter
        // outside ASCII; the class names are plain ASCII.
        RegisterKind(QString::fromUtf8(k.Kind), QString::fromUtf8(k.Kind));
        RegisterKindClass(QString::fromUtf8(k.Kind), QString::fromLatin1(k.Class), QString::fromUtf8(k.Desc));
    }
}

void UnregisterRvDocDesignTypes()
{
    // A class that can no longer be found by name is skipped, so the loop can run when some
    // classes are already gone.
    for (int i = 0; i < kKindClassesRemoved; ++i)
        if (TClass c = FindClass(QString::fromLatin1(kKindClasses[i].Class)))
            UnregisterKindClass(QString::fromUtf8(kKindClasses[i].Kind), c, false);
    // Comes after the loop, whose last row takes THbMacroInfo out of this kind first.
    UnregisterKind(QStringLiteral("Makra"));
    THbSelectValuesPropertyLinks::UnRegisterTypeSelect(BuiltinTypeInfo("TDataStructureId"));
    THbSelectValuesRegistry::UnRegisterValuesList(RV_APP_PROCESS_DATA_STRUCT_ID);
}
