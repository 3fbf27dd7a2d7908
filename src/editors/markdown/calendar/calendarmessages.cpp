#include "app/config/appconfig.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/calendar/timefmt.h"

#include <QCoreApplication>
#include <QStringList>

namespace calendartable {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CalendarTable", text);
}

QString comment(const QString &sentence)
{
    return QStringLiteral("%% ") + sentence;
}

} // namespace

QString errorText(const calendarblock::Calendar &c)
{
    using namespace calendarblock;
    const bool week = c.mode != Month;
    const QString line = QString::number(c.errorLine + 1);
    const QString arg = c.errorDetail;
    switch (c.error) {
    case NoHeader:
        return tr("Calendário: a primeira linha tem de ser o mês (2026-09), uma data (2026-09-24) "
                  "ou \"semana\".");
    case BadMonth:
        return tr("Calendário: mês inválido: %1.").arg(arg);
    case NotUnderstood:
        return (week ? tr("Calendário, linha %1: não entendi \"%2\". Um evento se escreve \"seg "
                          "09:00-10:30: texto\" ou \"sex: texto\".")
                     : tr("Calendário, linha %1: não entendi \"%2\". Um evento se escreve \"15: "
                          "texto\" ou \"22-26: texto\"."))
            .arg(line, arg);
    case BadDay:
        return tr("Calendário, linha %1: o dia \"%2\" não existe neste mês.").arg(line, arg);
    case UnknownOption:
        return (week
                    ? tr("Calendário, linha %1: opção desconhecida \"%2\". As opções são \"dias\", "
                         "\"horas\", \"passo\", \"hoje\", \"semana\" e \"título\".")
                    : tr("Calendário, linha %1: opção desconhecida \"%2\". As opções são \"hoje\", "
                         "\"semana\" e \"título\"."))
            .arg(line, arg);
    case BadValue:
        return tr("Calendário, linha %1: valor inválido \"%2\".").arg(line, arg);
    case TooManyEntries:
        return tr("Calendário: mais de %1 eventos.").arg(arg);
    case BadDate:
        return tr("Calendário: data inválida: %1.").arg(arg);
    case BadTime:
        return tr("Calendário, linha %1: horário inválido \"%2\".").arg(line, arg);
    case OutsideHours:
        return tr("Calendário, linha %1: o horário %2 fica fora da faixa de horas (%3). Aumente a "
                  "faixa ou apague a opção das horas.")
            .arg(line, arg, timefmt::hhmm(c.dayStart) + QChar(0x2013) + timefmt::hhmm(c.dayEnd));
    case DayLeftOut:
        return tr("Calendário, linha %1: \"%2\" cai num dia que a opção dos dias deixa de fora.")
            .arg(line, arg);
    case WeekOnlyOption:
        return tr("Calendário, linha %1: a opção \"%2\" só vale no calendário da semana.")
            .arg(line, arg);
    case WrongDayForm:
        return (week ? tr("Calendário, linha %1: na semana o dia se escreve pelo nome, como \"seg "
                          "09:00: texto\".")
                     : tr("Calendário, linha %1: no calendário do mês o dia se escreve pelo "
                          "número, como \"15: texto\"."))
            .arg(line);
    case TooManyRows:
        return tr("Calendário: com esse passo, a faixa de horas passa de %1 linhas.").arg(arg);
    default:
        return {};
    }
}

QString exampleBlock(int kind, const QDate &date)
{
    const QDate day = date.isValid() ? date : QDate::currentDate();
    const bool pt = AppConfig::instance().language.startsWith(QLatin1String("pt"));
    auto word = [pt](const char *portuguese, const char *english) {
        return QString::fromUtf8(pt ? portuguese : english);
    };
    const QString others = tr("outras opções: %1");
    const QString weekEvents = comment(
        tr("cada linha é um evento: \"dia início-fim: texto\"; sem horário, ele vai para o dia "
           "todo"));
    const QString weekOptions = comment(
        others.arg(word("passo: 30 · hoje: não · título: …", "step: 30 · today: no · title: …")));
    QStringList lines{QStringLiteral("```calendar")};
    switch (kind) {
    case 0:
        lines << QStringLiteral("%1-%2").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0'))
              << comment(tr("cada linha é um evento: \"dia: texto\" ou \"início-fim: texto\""))
              << comment(others.arg(word("hoje: não · semana: domingo · título: …",
                                         "today: no · week: sunday · title: …")))
              << QStringLiteral("10: ") + tr("Entrega do relatório")
              << QStringLiteral("15: ") + tr("Reunião de equipe")
              << QStringLiteral("22-24: ") + tr("Viagem")
              << QStringLiteral("25-26: ") + tr("Congresso");
        break;
    case 1:
        lines << day.toString(Qt::ISODate) << word("dias: seg-sex", "days: mon-fri")
              << word("horas: 8-18", "hours: 8-18") << weekEvents << weekOptions
              << word("seg-sex 12:00-13:00: ", "mon-fri 12:00-13:00: ") + tr("Almoço")
              << word("seg,qua 09:00-10:30: ", "mon,wed 09:00-10:30: ") + tr("Reunião de equipe")
              << word("ter 14:00-16:00: ", "tue 14:00-16:00: ") + tr("Estudo")
              << word("ter 16:00-17:00: ", "tue 16:00-17:00: ") + tr("Revisão")
              << word("qui 10:00: ", "thu 10:00: ") + tr("Dentista")
              << word("sex: ", "fri: ") + tr("Entrega do projeto");
        break;
    default:
        lines << word("semana", "week") << word("título: ", "title: ") + tr("Horário de aulas")
              << word("dias: seg-sex", "days: mon-fri") << word("horas: 7-12", "hours: 7-12")
              << weekEvents << weekOptions
              << word("seg,qua 7-9: ", "mon,wed 7-9: ") + tr("Matemática")
              << word("ter,qui 7-8: ", "tue,thu 7-8: ") + tr("História")
              << word("ter,qui 8-9: ", "tue,thu 8-9: ") + tr("Ciências")
              << word("seg,qua,sex 10-11: ", "mon,wed,fri 10-11: ") + tr("Artes")
              << word("sex 8-10: ", "fri 8-10: ") + tr("Educação física");
        break;
    }
    lines << QStringLiteral("```");
    return lines.join(u'\n') + u'\n';
}

} // namespace calendartable
