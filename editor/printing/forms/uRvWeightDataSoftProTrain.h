#pragma once
// The SoftProTrain weighbridge (scale kind 6): a PostgreSQL database at
// "server:port/database"; the compositions closed within the period (the
// last day whole) with their wagon weighings, newest composition first.
// The login is the scale's credentials file, else the default login set
// for the reader (no built-in one). The connection stays open between reads.

#include "editor/printing/forms/uRvWeightDataCore.h"

#include <memory>

#include "platform/db/SqlQuery.h"

class TRvWeightDataReadSoftTrainPro : public TRvWeightDataReadProcessBase {
    HB_CLASS(TRvWeightDataReadSoftTrainPro, TRvWeightDataReadProcessBase)
public:
    using TRvWeightDataReadProcessBase::TRvWeightDataReadProcessBase;
    ~TRvWeightDataReadSoftTrainPro() override;
    // The driver's error when the connection or the query fails; the
    // data-access error for a missing column.
    void Execute() override;

    // The default login of the weighbridge database.
    void SetDefaultLogin(const QString& AUserName, const QString& APassword);
    static const QString SQL;

private:
    void Connect();
    std::unique_ptr<TSqlConnection> Database;
    QString FDefaultUser, FDefaultPassword;
};
