#!/usr/bin/env python3
"""Checks tools/i18n-missing.py on small sources: the keys it finds must be the
exact runtime strings, it must follow the helpers the code passes texts
through, and it must not take texts that never reach the translator."""
import contextlib
import importlib.util
import io
import json
import os
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'tools', 'i18n-missing.py')

spec = importlib.util.spec_from_file_location('i18n_missing', SCRIPT)
tool = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tool)


class ScriptTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.tmp.name, 'src')

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(textwrap.dedent(text))

    def scan(self):
        project = tool.Project(self.src)
        project.run()
        return set(project.found), project.warnings

    def test_literal_forms_and_escapes_give_the_runtime_string(self):
        self.write('shared/a.cpp', r'''
            void F()
            {
              Translate(QStringLiteral("Say \"hi\" to C:\\temp\n"));
              Translate(QLatin1String("Tab\there\r\n"));
              Shared::Translate(QString::fromUtf8("Caf\xc3\xa9 \u00e9 " "joined " "pieces"));
              Vantaro::Shared::Translate(
                QStringLiteral("A long text split "
                               "over two lines (100%% done, %d files)"));
              Translate(QStringLiteral(R"(raw "text")"));
              Translate(QStringLiteral("\xe9t\351 (UTF-16 units)"));
              Translate(QLatin1String("Caf\xe9 (Latin-1 bytes)"));
              // Translate(QStringLiteral("a comment is no call"));
              const char* s = "Translate(QStringLiteral(\"inside a string\"))";
            }
        ''')
        found, warnings = self.scan()
        self.assertEqual(found, {
            'Say "hi" to C:\\temp\n',
            'Tab\there\r\n',
            'Café é joined pieces',
            'A long text split over two lines (100%% done, %d files)',
            'raw "text"',
            'été (UTF-16 units)',
            'Café (Latin-1 bytes)',
        })
        self.assertEqual(warnings, [])

    def test_helpers_constants_tables_and_returned_texts(self):
        self.write('shell/form.h', '''
            class TForm {
              QAction* AddAction(const QString& Name, const QString& Caption, const QString& Hint = QString());
            };
        ''')
        self.write('shell/form.cpp', '''
            #include "form.h"
            namespace {
            QString Tr(const char* English) { return Translate(QString::fromLatin1(English)); }
            struct TPage {
              QFormLayout* Group(const char* Caption) { return new QFormLayout(Tr(Caption)); }
            };
            struct TKind
            {
              const char* Element;
              const char* Label; // shown while loading
            };
            const TKind Kinds[] = {
              {"View", "Loading views..."},
              {"Frame", "Loading frames..."},
            };
            QStringList Waits() { return {QStringLiteral("Please wait"), QStringLiteral("Almost there")}; }
            QString Problem(const QString& Name)
            {
              if (Name.isEmpty())
                return QStringLiteral("a name is needed");
              return QString();
            }
            } // namespace

            QAction* TForm::AddAction(const QString& Name, const QString& Caption, const QString& Hint)
            {
              auto* action = new QAction(Translate(Caption), this);
              action->setToolTip(Translate(Hint));
              return action;
            }

            void TForm::Create(bool Save)
            {
              const QString file = QStringLiteral("File"), view = QStringLiteral("View menu");
              AddAction(QStringLiteral("OpenAction"), QStringLiteral("Open..."), QStringLiteral("Open a file"));
              TPage page;
              page.Group("History");
              const auto label = [](const char* Caption) { return Tr(Caption); };
              label("Lambda caption");
              Translate(Save ? QStringLiteral("Save to file") : QStringLiteral("Load from file"));
              Translate(file);
              for (const TKind& Kind : Kinds)
                Progress(Translate(QLatin1String(Kind.Label)));
              const QStringList texts = Waits();
              Translate(texts.at(2));
              for (const char* name : {"PrintAction", "ExportToPDFAction"})
                AddAction(QString::fromLatin1(name), QString::fromLatin1(name).chopped(6));
              const QString problem = Problem(QString());
              Translate(problem);
              for (const TKind& Kind : Kinds)
                Lines << Translate(QStringLiteral("# Add the ") + QLatin1String(Kind.Element) + QStringLiteral(" plugin"));
            }
        ''')
        # Another form with a function of the same name: not a translating helper.
        self.write('other/plain.cpp', '''
            void TPlain::Build() { AddAction(QStringLiteral("X"), QStringLiteral("Not translated")); }
        ''')
        found, warnings = self.scan()
        self.assertEqual(found, {
            'Open...', 'Open a file', 'History', 'Lambda caption', 'Save to file', 'Load from file', 'File',
            'Loading views...', 'Loading frames...', 'Please wait', 'Almost there', 'Print', 'ExportToPDF',
            'a name is needed', '# Add the View plugin', '# Add the Frame plugin',
        })
        self.assertEqual(warnings, [])

    def test_message_boxes_translate_their_text(self):
        self.write('shared/i18nmodule.h', '''
            class IMessageDialog {
              void ShowError(const QString& Text);
            };
        ''')
        self.write('shared/i18nmodule.cpp', '''
            #include "shared/i18nmodule.h"
            void IMessageDialog::ShowError(const QString& Text) { DoShow(Translate(Text)); }
        ''')
        self.write('shell/panel.cpp', '''
            #include "shared/i18nmodule.h"
            void TPanel::Clear() { MessageDlg().ShowError(QStringLiteral("History cleared!")); }
        ''')
        found, _ = self.scan()
        self.assertEqual(found, {'History cleared!'})

    def test_a_text_filled_in_before_translation_is_reported(self):
        self.write('shared/a.cpp', '''
            QString Problem(const QString& Name) { return Format(QStringLiteral("bad \\"%s\\""), {Name}); }
            void F(const QString& Name)
            {
              const QString Text = Problem(Name);
              Report(Translate(Text));
            }
        ''')
        found, warnings = self.scan()
        self.assertEqual(found, set())
        self.assertEqual(len(warnings), 1)
        self.assertIn('Translate(Text)', warnings[0][2])

    def test_check_mode_exit_status(self):
        self.write('shared/a.cpp', 'void F() { Translate(QStringLiteral("Known")); Translate(QStringLiteral("New")); }\n')
        catalogue = os.path.join(self.tmp.name, 'cat.i18n')

        def check(texts):
            with open(catalogue, 'w', encoding='utf-8-sig') as f:
                json.dump({'Languages': [], 'Texts': {t: {'es-ES': 'x'} for t in texts}}, f)
            out = io.StringIO()
            saved = tool.CATALOGUE, tool.SOURCE_DIR
            tool.CATALOGUE, tool.SOURCE_DIR = catalogue, self.src
            try:
                with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                    status = tool.main(['--check'])
            finally:
                tool.CATALOGUE, tool.SOURCE_DIR = saved
            return status, out.getvalue()

        status, out = check(['Known'])
        self.assertEqual(status, 1)
        self.assertIn(': New', out)
        self.assertNotIn('Known', out)
        self.assertEqual(check(['Known', 'New']), (0, ''))


if __name__ == '__main__':
    unittest.main()
