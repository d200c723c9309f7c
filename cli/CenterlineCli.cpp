// The dialog program on the headless toolkit, driven by command-line actions.
#include "cli/CenterlineCli.h"

#include <ostream>

#include "platform/Codepage.h"
#include "platform/HeadlessFormView.h"
#include "platform/NativePath.h"
#include "tool/Unit1.h"

using plat::Ctl;

namespace {

// Parses the arguments into an Options record, then plays the listed actions in order on a TForm1
// shown in a headless view. Parsing ends before the form exists, so a usage error writes to err
// alone and returns 2. What the view reports goes to out through the callbacks of a HeadlessSink,
// while show reads the controls back from the view. The status is 0 only when an ok action closed
// the view and the form says its answer was written.
const char* const kUsage =
    "usage: centerline-cli --folder DIR [--status] [--equidistant] [--report FILE] [ACTION ...]\n"
    "       centerline-cli --version\n"
    "  DIR            the program folder: DIR/JWC_TEMP.TXT, settings in DIR/centerline-cli.dat\n"
    "  ACTION         edit1=TEXT ... edit4=TEXT, radio1 ... radio4, ok, cancel, close, show\n"
    "  --status       print every text the status label is given\n"
    "  --equidistant  the center line's vertices equally far from both curves\n"
    "  --report FILE  the written line's widths and sections, as CSV, into FILE\n"
    "show prints NAME: VALUE for each control, every value on one line: \\ as \\\\,\n"
    "  CR as \\r, LF as \\n, any other character below U+0020 as \\uXXXX\n"
    "exit status: 0 after an accepted OK whose answer was written; 1 when the dialog\n"
    "  closed otherwise or the answer could not be written; 2 usage error;\n"
    "  3 standard output could not be written (what it printed is lost)\n";

enum class Act { Edit, Radio, Ok, Cancel, Close, Show };

// The control counts for Edit and Radio alone, and the text for Edit alone; the other actions
// carry LabelM as a filler.
struct Action {
  Act act;
  Ctl ctl = Ctl::LabelM;
  std::string text;
};

struct Options {
  std::u16string folder;
  bool haveFolder = false;
  bool status = false;
  bool equidistant = false;
  std::u16string report;  // the report's file, as named
  bool haveReport = false;
  std::vector<Action> actions;
};

// Entry k belongs to the digit k + 1 in the action word, and ParseAction loops over exactly four.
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
      // The prefix such as "edit3=" is six characters long, so "edit3=a=b" sets Edit3 to "a=b" and
      // "edit3=" sets it to the empty text.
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
  // Stops at the first problem, which may leave opt partly filled. Options may stand between
  // actions; the actions keep their own order.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--folder") {
      if (opt.haveFolder) return "--folder given twice";
      // An empty folder must be refused here, because RunCenterlineCli calls back() on the name.
      if (i + 1 >= args.size() || args[i + 1].empty()) return "--folder needs a folder";
      // The folder exactly as named, or none: a name changed on its way
      // would read and write another folder's files.
      if (!plat::PathFromArgument(args[++i], opt.folder))
        return "--folder: not a name this system can open as given";
      opt.haveFolder = true;
    } else if (a == "--status") {
      opt.status = true;
    } else if (a == "--equidistant") {
      opt.equidistant = true;
    } else if (a == "--report") {
      if (opt.haveReport) return "--report given twice";
      if (i + 1 >= args.size() || args[i + 1].empty()) return "--report needs a file";
      // The increment consumes the value, so it is not parsed again as an action. A value is taken
      // whatever it looks like: "--report --status" names a file "--status".
      if (!plat::PathFromArgument(args[++i], opt.report))
        return "--report: not a name this system can open as given";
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

// A control's text on one line: a line break in it would print a line of
// its own that reads like another control's or a message.
std::string OneLine(const std::u16string& text) {
  std::u16string s;
  for (char16_t c : text) {
    // The backslash is doubled so that a typed "\n" and a real line feed print differently.
    if (c == u'\\') {
      s += u"\\\\";
    } else if (c == u'\r') {
      s += u"\\r";
    } else if (c == u'\n') {
      s += u"\\n";
    } else if (c < 0x20) {
      static const char16_t kHex[] = u"0123456789ABCDEF";
      s += u"\\u00";
      s += kHex[c >> 4];
      s += kHex[c & 15];
    } else {
      s += c;
    }
  }
  return plat::Utf16ToUtf8(s);
}

void PrintState(const plat::HeadlessFormView& view, std::ostream& out) {
  const Ctl texts[] = {Ctl::LabelM, Ctl::LabelB1, Ctl::LabelB2, Ctl::LabelC1, Ctl::LabelC2,
                       Ctl::Edit1,  Ctl::Edit2,   Ctl::Edit3,   Ctl::Edit4};
  for (Ctl c : texts) out << plat::CtlName(c) << ": " << OneLine(view.GetText(c)) << "\n";
  for (Ctl c : kRadios) out << plat::CtlName(c) << ": " << (view.IsSelected(c) ? 1 : 0) << "\n";
}

}  // namespace

int RunCenterlineCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options opt;
  const std::string problem = Parse(args, opt);
  if (!problem.empty()) {
    err << "centerline-cli: " << problem << "\n" << kUsage;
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
  std::u16string exe = opt.folder;
  // A separator is added only where the folder has none: "/a/b" and "/a/b/" both give
  // "/a/b/centerline-cli".
  if (exe.back() != u'/' && exe.back() != u'\\') exe += u'/';
  exe += u"centerline-cli";
  TForm1 form(view, exe);
  form.equidistant = opt.equidistant;
  if (opt.haveReport) form.reportFile = opt.report;
  // Bound before Show, so that events raised by the opening already find the form's handlers.
  view.Bind(form.Events());

  view.Show();
  // Set anew by each ok: a refused one leaves the dialog open and this false, and a later one can
  // still make it true.
  bool accepted = false;
  for (const Action& a : opt.actions) {
    // Actions after the one that closed the dialog are skipped, so a show behind an accepted ok
    // prints nothing.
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
  // Flushed before returning, so that a failed write shows in the stream's state when the caller
  // checks it.
  out.flush();
  return accepted ? 0 : 1;
}
