/*
 * Supplies the inspector editors for field, template and document ids and registers them together
 * with the class pickers of the process engine. The field id editor converts between a number and
 * a text that depends on the edited object. The template and document id editors build on the
 * value list editor but fall back to the raw string when the list has no match.
 * RegisterRvDocDesignEditors ties the editors to their types, then walks the picker table and
 * collects the properties it could not register.
 */
#include "editor/processes/propertyeditors/cxRvDocDesignEditors.h"

#include "editor/processes/uHbSelectValues.h"
#include "editor/processes/uRvDocDesignEditors.h"
#include "framework/ui/objrepo/HbDxCustomClassProperty.h"

#include <mutex>

// ---------------------------------------------------------------- field ids

TcxPropertyAttributes TcxRvDokumentPoleIdEditor::GetAttributes() const
{
    return TcxPropertyEditor::GetAttributes() + TcxPropertyAttributes{ipaValueList, ipaSortList, ipaRevertable};
}

QString TcxRvDokumentPoleIdEditor::GetValue() const
{
    if (!Prop() || !Instance())
        return QString();
    // The id is stored as an integer, and the edited object is passed along because the text for
    // it is looked up in that object's context.
    return RvDokumentPoleIdText(Instance(), int32_t(Prop()->GetValue(Instance()).ToInt64()));
}

void TcxRvDokumentPoleIdEditor::SetValue(const QString& value)
{
    // Without a property, an object or write access the typed text is dropped and Modified is not
    // called.
    if (!Prop() || !Instance() || !Prop()->IsWritable())
        return;
    Prop()->SetValue(Instance(), Variant(RvDokumentPoleIdFromText(Instance(), value)));
    Modified();
}

void TcxRvDokumentPoleIdEditor::GetValues(const std::function<void(const QString&)>& proc) const
{
    for (const QString& name : RvDokumentPoleIdValues(Instance()))
        proc(name);
}

// ---------------------------------------------------------------- templates and kinds

namespace {

// A value the list does not describe is shown and stored as it stands.
QString Shown(const QString& AStored, const QString& ADesc)
{
    // An empty description counts as no match, which covers both a property without a list and a
    // value the list has no description for.
    return ADesc.isEmpty() ? AStored : ADesc;
}

}  // namespace

QString TcxRvSzablonIdEditor::GetValue() const
{
    // The two qualified calls read the same property: the first gives the raw stored string, the
    // second its description from the list.
    return Shown(TcxStringProperty::GetValue(), TcxSelectValuesProperty::GetValue());
}

void TcxRvSzablonIdEditor::SetValue(const QString& value)
{
    const THbSelectValues* list = SelectValues();
    // A description from the list is turned into its value. When the lookup gives nothing, the
    // typed text itself is stored, so an id outside the list can be entered by hand and GetValue
    // shows it unchanged.
    const QString stored = list ? list->GetValueByDesc(value) : QString();
    TcxStringProperty::SetValue(stored.isEmpty() ? value : stored);
}

void TcxRvSzablonIdEditor::GetValues(const std::function<void(const QString&)>& proc) const
{
    // The list's descriptions come first, already sorted; the template names follow in their own
    // order and are not merged or checked for duplicates.
    TcxSelectValuesProperty::GetValues(proc);
    for (const QString& name : RvSzablonIdValues())
        proc(name);
}

QString TcxRvDokumentIdEditor::GetValue() const
{
    // Works like the template id editor: the description if there is one, else the stored id.
    return Shown(TcxStringProperty::GetValue(), TcxSelectValuesProperty::GetValue());
}

void TcxRvDokumentIdEditor::SetValue(const QString& value)
{
    const THbSelectValues* list = SelectValues();
    // The same fallback as for template ids; stored stays empty without a list, and the typed id
    // is then kept as it is.
    const QString stored = list ? list->GetValueByDesc(value) : QString();
    TcxStringProperty::SetValue(stored.isEmpty() ? value : stored);
}

void TcxRvDokumentIdEditor::GetValues(const std::function<void(const QString&)>& proc) const
{
    // List descriptions first, then the document ids, which are offered as they stand because
    // SetValue accepts raw ids too.
    TcxSelectValuesProperty::GetValues(proc);
    for (const QString& id : RvDokumentIdValues())
        proc(id);
}

// ---------------------------------------------------------------- registrations

namespace {

// One row describes the same pair of properties on one or more classes: ClassNameProp holds the
// name of the chosen class and ObjectProp the object that goes with it. List is the id of the
// class list to pick from and Base the base class for the choice.
struct TPicker {
    const char* List;
    const char* Base;
    const char* ClassNameProp;
    const char* ObjectProp;
    // A long list is written as several adjacent literals that the language joins, so a piece
    // followed by another must end with a blank, or two class names would run together.
    const char* Classes;  // separated by blanks
};

// The class-name / object pairs of the process engine, by class list and
// base class.
constexpr TPicker kPickers[] = {
    {"RV_PROCESY_LIST_ID", "TRvProces", "ProcesDaneIniClassName", "ProcesDaneIni", "TRvDokDane"},
    {"RV_PROCESY_LIST_ID", "TRvProces", "ProcesClassName", "Proces",
     "TRvDokProcesyGrupaItem TRvDokProcesWykonawca TRvGenerowanieDokumentProcesItem"},
    {"RV_PROCESY_LIST_ID", "TRvProces", "KreatorClassName", "Kreator", "TRvDokProcesGenerowanieDokumentu TRvSlownikOpcje"},
    {"RV_PROCESY_LIST_ID", "TRvProces", "PreparacjaClassName", "Preparacja", "TRvDokProcesGenerowanieDokumentu"},
    {"RV_PROCESY_LIST_ID", "TRvProces", "OperacjaClassName", "Operacja", "TRvDokProcesImport"},
    {"RV_PROCESY_LIST_ID", "TRvProces", "OperacjaDokumentNowyClassName", "OperacjaDokumentNowy", "TRvDokProcesImport"},
    {"RV_PROCESY_LIST_ID", "THbPersistentProcess", "ProcessClassName", "Process", "TEventServiceItem"},
    {"RV_DOK_PROCESY_WARUNKI_LIST_ID", "TRvDokProcesWarunek", "WarunekIteracjiClassName", "WarunekIteracji",
     "TRvDokSumatorInt TRvDokSumatorIntMulti TRvDokSumatorPol TRvDokKalkulatorMasPrzyborow"},
    {"RV_DOK_PROCESY_WARUNKI_LIST_ID", "TRvDokProcesWarunek", "WarunekClassName", "Warunek",
     "TRvDokProcesAutoModyfikator TRvDokIteratorGrupy TRvDokIteratorGrupyMalejacy TRvDokIteratorDokumentyGrupa "
     "TRvDokIteratorDokumenty TRvDokGeneratorWyrazenItem TRvDokIteratorImportuPozycjeGrupy "
     "TRvDokIteratorImportuPozycjeDokumenty TRvDokIteratorImportuPozycjeGrupyWpisane TRvDokProcesWarunekItem "
     "TRvDokProcesDaneZWyrazenia TRvDokR2XZapiszNastepnyNumer TRvProcesGenerujWyjatek TRvDokUstawDanePola"},
    {"RV_DOK_PROCESY_WARUNKI_LIST_ID", "TRvDokProcesWarunek", "WarunekNowyDokumentClassName", "WarunekNowyDokument",
     "TRvDokIteratorImportuPozycjeGrupy TRvDokIteratorImportuPozycjeGrupyWpisane"},
    {"RV_DOK_PROCESY_WARUNKI_LIST_ID", "TRvDokProcesWarunek", "ConditionClassName", "Condition",
     "TRvDataToDocWriterExpression"},
    {"RV_DOK_ITERATORY_POL_LIST_ID", "TRvDokCustomIteratorPol", "IteratorClassName", "Iterator",
     "TRvDokProcesPoleIteracja TRvDokIndeksKalkulatorSearch"},
    {"RV_DOK_ITERATORY_IMPORTU_LIST_ID", "TRvDokCustomIteratorImportu", "IteratorClassName", "Iterator",
     "TRvDokProcesImport"},
    {"RV_DOK_WARTOSCI_LIST_ID", "TRvDokWartosci", "WartosciClassName", "Wartosci", "TRvDokToDataSetItem"},
    {"RV_DOK_SELEKTORY_MASEK_LIST_ID", "TCustomRvDokSelektorMasek", "SelektorMaskiClassName", "SelektorMaski",
     "TRvDokUstawiaczMasekSelektor"},
    {"RV_DOK_KALKULATORY_INDEKSU_LIST_ID", "TRvDokCustomIndeksKalkulator", "IndeksClassName", "Indeks",
     "TRvDokProcesDaneZWyrazenia"},
    {"RV_DATA_TO_DOC_WRITER_ID", "TRvDataToDocWriter", "WriterClassName", "Writer", "TRvDataToDocWriterItem"},
    {"PRINT_DRIVER_ITEM_GENERATOR_LIST_ID", "TPrintCodeGenerator", "GeneratorClassName", "Generator", "TPrintCodeItem"},
    {"HB_MACROS_GENERATORS_LIST_ID", "THbAbstractMacroValueGenerator", "MacroValueClassName", "MacroValue",
     "THbMacroInfoItem"},
};

}  // namespace

// Registers on the first call and returns the names, as Class.Property, of the pickers that could
// not be registered; an empty list means that the pickers were all accepted. Later calls register
// nothing and return the same list. Concurrent first calls wait in call_once until the
// registration is done, so none of them reads a half-filled list.
QStringList RegisterRvDocDesignEditors()
{
    static QStringList missing;
    static std::once_flag once;
    std::call_once(once, [] {
        // A null class and an empty property name tie the editor to the type itself, so properties
        // of that type need no registration of their own.
        cxRegisterPropertyEditor(BuiltinTypeInfo("TRvDokumentPoleId"), nullptr, QString(),
                                 cxEditorFactory<TcxRvDokumentPoleIdEditor>());
        cxRegisterPropertyEditor(BuiltinTypeInfo("TRvSzablonId"), nullptr, QString(),
                                 cxEditorFactory<TcxRvSzablonIdEditor>());
        cxRegisterPropertyEditor(BuiltinTypeInfo("TRvDokumentId"), nullptr, QString(),
                                 cxEditorFactory<TcxRvDokumentIdEditor>());
        // This type needs no editor class of its own: the general value list editor serves it, and
        // the call also links the type to its list.
        TcxSelectValuesRegistry::RegisterSelectValueType(BuiltinTypeInfo("TDataStructureId"),
                                                         RV_APP_PROCESS_DATA_STRUCT_ID);
        // Each class named in a row is registered separately. The row for Kreator names two
        // classes and so makes two registrations; if the second failed, missing would get
        // "TRvSlownikOpcje.Kreator" and the loop would go on with the next row.
        for (const TPicker& p : kPickers)
            for (const QString& cls : QString::fromLatin1(p.Classes).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (!cxTryRegisterSelectClassProperty(cls, QString::fromLatin1(p.ClassNameProp),
                                                      QString::fromLatin1(p.ObjectProp), nullptr,
                                                      QString::fromLatin1(p.List), QString::fromLatin1(p.Base)))
                    missing << QStringLiteral("%1.%2").arg(cls, QString::fromLatin1(p.ObjectProp));
        // This property has a class name but no object property beside it, so it does not fit the
        // table and uses the name-only registration.
        if (!cxTryRegisterSelectClassNameProperty(QStringLiteral("TCharInfo"), QStringLiteral("CharsDefinitionClassName"),
                                                  QStringLiteral("PRINT_CHARS_DEFINITIONS_LIST_ID")))
            missing << QStringLiteral("TCharInfo.CharsDefinitionClassName");
    });
    return missing;
}
