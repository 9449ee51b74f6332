/*
 * Declares report-script functions about wagons, brake sheets and siding users, answered by
 * services looked up anew on each call. Each handler has its own fallback when its service is not
 * registered: False for the two wagon features, True for the brake-sheet section, the unchanged
 * argument for the user id. Templates therefore run with or without the services.
 */
#include "printprog/reports/functions/HbFrxFunctions.QV.h"

#include "platform/di/Container.h"
#include "printprog/reports/functions/HbFrxArgs.h"
#include "printprog/reports/functions/HbFrxFunctions.QV.Intf.h"

using namespace hbfrx;

void THbFunctionsQV::FunctionsCreate()
{
    const QString cat = QStringLiteral("Trackstore");
    FFunctions.AddFunction(
        QStringLiteral("WagonCechy_RIDOczyszczony"),
        QStringLiteral("function WagonCechy_RIDOczyszczony(const ACechyId: String): Boolean;"),
        QStringLiteral("Funkcja zwraca informację czy wagon ma ustawioną cechę informującą o oczyszczeniu go z "
                       "pozostałości ładunku RID."),
        cat, [](const Variant& p) {
            IPtr<IQVFrxWagonCechyRID> s = ServiceLocator::TryGetService<IQVFrxWagonCechyRID>();
            return Variant(s ? s->Oczyszczony(Text(Arg(p, 0))) : false);
        });
    FFunctions.AddFunction(
        QStringLiteral("WagonHamulec_KPHSpecjalny"),
        QStringLiteral("function WagonHamulec_KPHSpecjalny(const ACechyId: String; const AIndex: Integer): Boolean;"),
        QStringLiteral("Funkcja zwraca informację czy wagon ma ustawioną cechę informującą o rodzaju hamulca "
                       "specjalnego dla Karty Próby Hamulca"),
        cat, [](const Variant& p) {
            IPtr<IQVFrxWagonyCechyHamulce> s = ServiceLocator::TryGetService<IQVFrxWagonyCechyHamulce>();
            if (!s)
                return Variant(false);
            int index = -1;
            try {
                // A Null or Empty index becomes -1, not the 0 that Int() would give, so a missing
                // index stays distinct from index 0. A text such as "abc" raises in ToInt and ends
                // as -1 too, which keeps the report running.
                index = Arg(p, 1).IsClear() ? -1 : Arg(p, 1).ToInt();
            } catch (const Exception&) {
                index = -1;
            }
            return Variant(s->KPH_SpecjalnyIdx(Text(Arg(p, 0)), index));
        });
    FFunctions.AddFunction(
        QStringLiteral("KPH_SekcjaHamulceSpecjalne"),
        QStringLiteral("function KPH_SekcjaHamulceSpecjalne(const APrzewoznikId: Integer = 0): Boolean;"),
        QStringLiteral("Funkcja zwraca informację czy w Karcie Próby Hamulca ma być generowana sekcja z danymi "
                       "hamulców specjalnych wagonów."),
        cat, [](const Variant& p) {
            IPtr<IQVFrxKPH> s = ServiceLocator::TryGetService<IQVFrxKPH>();
            // The argument is converted only when the service exists; without it, a text that is
            // no number raises nothing and the section is still printed.
            return Variant(s ? s->SekcjaHamulceSpecjalne(Int(Arg(p, 0))) : true);
        });
    FFunctions.AddFunction(
        QStringLiteral("QVUzytkownikId"), QStringLiteral("function QVUzytkownikId(const AUzytkownikId: Integer): Variant;"),
        QStringLiteral("Funkcja zwraca identyfikator użytkownika bocznicy z uwzględnieniem ograniczenia zalogowanego "
                       "operatora."),
        cat, [](const Variant& p) {
            IPtr<IQVFrxUzytkownicyBocznicyId> s = ServiceLocator::TryGetService<IQVFrxUzytkownicyBocznicyId>();
            // The fallback hands back the variant as it came, Null included, while the service
            // gets an int, with Null read as 0.
            return s ? s->UzytkownikBocznicyId(Int(Arg(p, 0))) : Arg(p, 0);
        });
}

void RegisterHbFrxFunctionsQV()
{
    frxRegisterFunctionsGroup<THbFunctionsQV>(QStringLiteral("THbFunctionsQV"));
}

void UnregisterHbFrxFunctionsQV()
{
    frxRemoveModuleClass(QStringLiteral("THbFunctionsQV"));
}
