// The dialog program on the headless toolkit, driven by command-line actions.
#include "cli/CenterlineCli.h"

#include <ostream>

#include "platform/Codepage.h"
#include "platform/HeadlessFormView.h"
#include "tool/Unit1.h"

using plat::Ctl;

namespace {

enum class Act { Edit, Radio, Ok, Cancel, Close, Show };

struct Action {
  Act act;
  Ctl ctl = Ctl::LabelM;
  std::string text;
};

struct Options {
  std::string folder;
  bool haveFolder = false;
  bool status = false;
  bool equidistant = false;
  std::string report;  // the report's file; empty: none
  bool haveReport = false;
  std::vector<Action> actions;
};

const Ctl kEdits[] = {Ctl::Edit1, Ctl::Edit2, Ctl::Edit3, Ctl::Edit4};
const Ctl kRadios[] = {Ctl::RadioButton1, Ctl::RadioButton2, Ctl::RadioButton3, Ctl::RadioButton4};

bool ParseAction(const std::string& a, Action& out) {
  struct Word {
    const char* word;
    Act act;
  };
  static const Word kWords[] = {
      {"ok", Act::Ok}, {"cancel", Act::Cancel}, {"close", Act::Close}, {"show", Act::Show}};
  for (const Word& w : kWords) {
    if (a == w.word) {
      out = {w.act, Ctl::LabelM, {}};
      return true;
    }
  }
  for (int k = 0; k < 4; ++k) {
    const std::string n(1, static_cast<char>('1' + k));
    if (a.rfind("edit" + n + "=", 0) == 0) {
      out = {Act::Edit, kEdits[k], a.substr(6)};
      return true;
    }
    if (a == "radio" + n) {
      out = {Act::Radio, kRadios[k], {}};
      return true;
    }
  }
  return false;
}

// The reason of a usage error, or empty when the arguments are fine.
std::string Parse(const std::vector<std::string>& args, Options& opt) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--folder") {
      if (opt.haveFolder) return "--folder given twice";
      if (i + 1 >= args.size() || args[i + 1].empty()) return "--folder needs a folder";
      opt.folder = args[++i];
      opt.haveFolder = true;
    } else if (a == "--status") {
      opt.status = true;
    } else if (a == "--equidistant") {
      opt.equidistant = true;
    } else if (a == "--report") {
      if (opt.haveReport) return "--report given twice";
      if (i + 1 >= args.size() || args[i + 1].empty()) return "--report needs a file";
      opt.report = args[++i];
      opt.haveReport = true;
    } else {
      Action act{Act::Show, Ctl::LabelM, {}};
      if (!ParseAction(a, act)) return "unknown action: " + a;
      opt.actions.push_back(act);
    }
  }
  if (!opt.haveFolder) return "--folder is missing";
  return {};
}

void PrintState(const plat::HeadlessFormView& view, std::ostream& out) {
  const Ctl texts[] = {Ctl::LabelM, Ctl::LabelB1, Ctl::LabelB2, Ctl::LabelC1, Ctl::LabelC2,
                       Ctl::Edit1,  Ctl::Edit2,   Ctl::Edit3,   Ctl::Edit4};
  for (Ctl c : texts) {
    out << plat::CtlName(c) << ": " << plat::Utf16ToUtf8(view.GetText(c)) << "\n";
  }
  for (Ctl c : kRadios) out << plat::CtlName(c) << ": " << (view.IsSelected(c) ? 1 : 0) << "\n";
}

}  // namespace

int RunCenterlineCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options opt;
  const std::string problem = Parse(args, opt);
  if (!problem.empty()) {
    err << "centerline-cli: " << problem << "\n"
        << "usage: centerline-cli --folder DIR [--status] [--equidistant] [--report FILE] "
           "[ACTION ...]\n"
        << "       centerline-cli --version\n"
        << "  --equidistant  the center line's vertices equally far from both curves\n"
        << "  --report FILE  the written line's widths and sections, as CSV, into FILE\n";
    return 2;
  }

  plat::HeadlessSink sink;
  sink.message = [&out](const std::u16string& t) {
    out << "message: " << plat::Utf16ToUtf8(t) << "\n";
  };
  sink.focus = [&out](Ctl c) { out << "focus: " << plat::CtlName(c) << "\n"; };
  if (opt.status) {
    sink.status = [&out](const std::u16string& t) {
      out << "status: " << plat::Utf16ToUtf8(t) << "\n";
    };
  }
  plat::HeadlessFormView view(sink);

  // The program folder holds the exchange file and centerline-cli.dat.
  std::u16string exe = plat::Utf8ToUtf16(opt.folder);
  if (exe.back() != u'/' && exe.back() != u'\\') exe += u'/';
  exe += u"centerline-cli";
  TForm1 form(view, exe);
  form.equidistant = opt.equidistant;
  if (opt.haveReport) form.reportFile = plat::Utf8ToUtf16(opt.report);
  view.Bind(form.Events());

  view.Show();
  bool accepted = false;
  for (const Action& a : opt.actions) {
    if (!view.IsOpen()) break;
    switch (a.act) {
      case Act::Edit:
        view.SetText(a.ctl, plat::Utf8ToUtf16(a.text));
        break;
      case Act::Radio:
        view.Select(a.ctl);
        break;
      case Act::Ok:
        view.PressOk();
        // OK closes the dialog only when every check passed; the run may
        // still fail to write its answer.
        accepted = !view.IsOpen() && form.AnswerWritten();
        break;
      case Act::Cancel:
        view.PressCancel();
        break;
      case Act::Close:
        view.CloseBox();
        break;
      case Act::Show:
        PrintState(view, out);
        break;
    }
  }
  view.CloseBox();
  out.flush();
  return accepted ? 0 : 1;
}
