#pragma once
// The sheet binding of the SMGS consignment note of 2015, its folder, and
// the writing helper of its converters (the six wagon sections of one line
// of the wagon box, the consignor's statements).

#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingSMGS2015Intf.h"
#include "documents/workbook/uXmlDocBindingUtils.h"

class TShtBindingDocumentSheetSMGS2015 : public TShtBindingDocumentSheetBase,
                                         public virtual IShtBindingDocumentSheetSMGS2015 {
    HB_CLASS(TShtBindingDocumentSheetSMGS2015, TShtBindingDocumentSheetBase)
public:
    explicit TShtBindingDocumentSheetSMGS2015(const TShtSectionStructsPtr& AStruct);
    SHT_SMGS2015_SHEET(SHT_GETTER_IMPL)

private:
    SHT_SMGS2015_SHEET(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderSMGS2015 : public TShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015>,
                                          public virtual IShtBindingDocumentFolderSMGS2015 {
    HB_CLASS(TShtBindingDocumentFolderSMGS2015, TShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015>)
public:
    TShtBindingDocumentFolderSMGS2015();
    IPtr<IShtBindingDocumentSheetSMGS2015> NewSheet() override;
};

inline const QString kSMGS2015StatementsCut =
    QStringLiteral("Treść dla rubryki Oświadczenia nadawcy przekracza dostępne miejsce. Tekst został skrócony.");
constexpr int kSMGS2015StatementsRubric = 7;

// Ownership: shares the section utilities, collector and warning list of
// its converter.
class TShtBindingDocumentSheetSMGS2015Utils : public TShtBindingDocumentSheetUtils {
    HB_CLASS(TShtBindingDocumentSheetSMGS2015Utils, TShtBindingDocumentSheetUtils)
public:
    using TShtBindingDocumentSheetUtils::TShtBindingDocumentSheetUtils;

    // Number, provided by, load limit, axles, tare, tank type: 44 characters.
    static QList<IPtr<IShtBindingDocumentSection>> WagonSections(const IPtr<IShtBindingDocumentSheetSMGS2015>& ASheet);
    void WpiszOswiadczenia(const IPtr<IShtBindingDocumentSheetSMGS2015>& ASheet, const QStringList& ATextList);
};
