#pragma once
// The collector of box texts that did not fit their boxes: entries kept by
// box number (and annex), laid out box by box for the supplementary sheet.
//
// Ownership: each converter holds its own collector (a new one per
// resolution); the collector owns its text formatter.

#include "documents/workbook/uRvSupplementarySheetIntf.h"
#include "framework/HbStrUtils.h"
#include <QMap>

class TRvSupplementarySheetData : public TInterfacedObject, public virtual IRvSupplementarySheetData {
    HB_CLASS(TRvSupplementarySheetData, TInterfacedObject)
public:
    // ARubricTemplate takes the box number and the laid-out text ("%s", or
    // "%0:s" / "%1:s" by index).
    TRvSupplementarySheetData(const QString& ARubricTemplate, int AMaxLineLen);

    // Adds the lines of AData up to its last non-empty one, joined by single
    // blanks (AData itself is left as it is).
    void Add(int ARubNumber, const TStrings& AData, const QString& ARubAnnex) override;
    void Add(int ARubNumber, const QString& AText, const QString& ARubAnnex) override;
    void Clear() override { FData.clear(); }
    QString Text() override;

    // The template filled with the arguments (Delphi-style "%s" and "%n:s").
    static QString FormatRubric(const QString& ATemplate, const QStringList& AArgs);

private:
    QMap<QString, QString> FData;  // key "%.4d" + annex, ordinal order
    THbTextFormater* FFormater;
    IPtr<IHbTextFormater> FFormaterRef;  // owns FFormater
    QString FRubricTemplate;
    int FMaxLineLen;
};

// The collector service ids and their templates.
inline const QString kELPCountrySupplementarySheetId = QStringLiteral("RV_ELP_COUNTRY_SUPPLEMENTARY_SHEET_AGREGATOR");
inline const QString kELPCIMSupplementarySheetId = QStringLiteral("RV_ELP_CIM_SUPPLEMENTARY_SHEET_AGREGATOR");
inline const QString kELPSMGSSupplementarySheetId = QStringLiteral("RV_ELP_SMGS_SUPPLEMENTARY_SHEET_AGREGATOR");
inline const QString kELPCountryRubricTemplate = QStringLiteral("Rubryka nr %s: %s");
inline const QString kELPForeignRubricTemplate = QStringLiteral("Rubryka nr %s/Feld nr %0:s: %1:s");
constexpr int kSupplementarySheetLineLen = 120;

// The collector registered under AServiceId (a new one on each call).
IPtr<IRvSupplementarySheetData> GetSupplementarySheetData(const QString& AServiceId);
