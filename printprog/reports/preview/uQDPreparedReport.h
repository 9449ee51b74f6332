#pragma once
// A report module stand-in for the preview: prepared pages made by a
// function, printed with the page painter and exported to PDF (our PDF
// writer) or to page pictures. The preview tool and the tests show reports
// through it until the report modules hand their own IQDPreviewReport.
//
// Ownership: reference-counted; owns the prepared report, which Refresh
// replaces (the preview is told through the frame).

#include "printprog/reports/preview/uPreviewIntf.h"
#include <functional>
#include <memory>

class TQDPreparedReport : public TInterfacedObject, public virtual IQDPreviewReport {
    HB_CLASS(TQDPreparedReport, TInterfacedObject)
public:
    using TBuild = std::function<std::unique_ptr<TfrxReport>()>;
    // Prepares the pages at once.
    explicit TQDPreparedReport(TBuild ABuild);
    ~TQDPreparedReport() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TfrxReport* PreparedReport() override { return FReport.get(); }
    void Refresh() override;
    void Print(bool AShowDialog, bool AShowProgress, int ACurrentPage) override;
    bool Export(const QString& AFileName, bool AFilterDialog, bool AShowProgress, int ACurrentPage) override;
    bool PrepareExport(const QString& AFolder, const QString& AFileName, const QString& AFormat,
                       const QList<int>& APages, QStringList& AFiles) override;

    int RefreshCount() const { return FRefreshCount; }

private:
    // Writes the pages (1-based; empty: all) into AFileName by its
    // extension; the names written are appended.
    bool Write(const QString& AFileName, const QList<int>& APages, bool AFilterDialog, QStringList& AFiles);
    TBuild FBuild;
    std::unique_ptr<TfrxReport> FReport;
    int FRefreshCount = 0;
};

// The file extension of an export format id ("fePDF" -> ".pdf"), empty when
// unknown.
QString QDExportFormatExtension(const QString& AFormat);
