// --version of the two command-line programs: the build's one version
// number, in the fixed form, with exit status 0, and nothing run.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

#ifndef _WIN32
struct Output {
  std::string text;
  int status;
};

Output RunProgram(const std::string& command) {
  Output o{{}, -1};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return o;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p) != nullptr) o.text += buf;
  o.status = pclose(p);
  return o;
}
#endif

TEST(Version, BothProgramsPrintTheProjectVersion) {
#ifdef _WIN32
  GTEST_SKIP() << "the Linux programs are run as child processes";
#else
  // The version the build was configured with, checked against a plain
  // X.Y.Z so that an empty or unexpanded value cannot pass.
  const std::string version = CL_PROJECT_VERSION;
  ASSERT_TRUE(std::regex_match(version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
  for (const char* program : {"centerline-cli", "exchange-script"}) {
    SCOPED_TRACE(program);
    // Standard input is empty: a program that ran a script instead would
    // print nothing and still end with 0.
    const Output o =
        RunProgram(std::string(CL_BINARY_DIR) + "/" + program + " --version </dev/null 2>&1");
    EXPECT_EQ(o.text, "centerline " + version + "\n");
    EXPECT_EQ(o.status, 0);
  }
#endif
}

TEST(Version, OtherFormsStayAsTheyWere) {
#ifdef _WIN32
  GTEST_SKIP() << "the Linux programs are run as child processes";
#else
  const std::string bin = std::string(CL_BINARY_DIR) + "/";
  // Without --folder centerline-cli is still a usage error, also when
  // --version comes with other arguments.
  for (const char* args : {"", " --version --status", " --status --version"}) {
    SCOPED_TRACE(args);
    const Output o = RunProgram(bin + "centerline-cli" + args + " 2>&1");
    EXPECT_NE(o.text.find("usage: centerline-cli"), std::string::npos);
    EXPECT_EQ(WEXITSTATUS(o.status), 2);
  }
  // exchange-script still runs its script from standard input.
  const Output o = RunProgram("printf 'fn\\tIntToText\\t42\\n' | " + bin + "exchange-script");
  EXPECT_EQ(o.text, "42\n");
  EXPECT_EQ(o.status, 0);
#endif
}

}  // namespace
