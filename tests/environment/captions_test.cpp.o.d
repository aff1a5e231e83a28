tests/environment/CMakeFiles/environment_tests.dir/X.o: \
 /work/wt-51u/build/tests/environment/CMakeFiles/environment_tests.dir/Unity/unity_1_cxx.cxx \
 /usr/include/stdc-predef.h \
 /work/wt-51u/tests/environment/buildcommands_test.cpp \
 /work/wt-51u/src/designtime/project/appmodule.h \
 /work/wt-51u/src/designtime/controls/controlinterfaces.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QString \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QStringList \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qstringlist.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qlist.h \
 /usr/include/pugixml.hpp /usr/include/pugiconfig.hpp \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/stddef.h \
 /usr/include/c++/12/exception /usr/include/c++/12/iterator \
 /usr/include/c++/12/iosfwd /usr/include/c++/12/string \
 /work/wt-51u/src/designtime/controls/controlstyle.h \
 /work/wt-51u/src/designtime/controls/stringsproperty.h \
 /usr/include/c++/12/functional \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QList \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qlist.h \
 /work/wt-51u/src/designtime/controls/propertyinfo.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QVariant \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qvariant.h \
 /usr/include/c++/12/memory /work/wt-51u/src/shared/appmaker.h \
 /work/wt-51u/src/designtime/project/appfunctiondefinition.h \
 /work/wt-51u/src/designtime/project/objectlist.h \
 /usr/include/c++/12/utility /usr/include/c++/12/vector \
 /work/wt-51u/src/designtime/project/appresourcedefinition.h \
 /work/wt-51u/src/designtime/project/appsidebarlanguages.h \
 /work/wt-51u/src/designtime/project/apptranslations.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QSet \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qset.h \
 /work/wt-51u/src/designtime/project/capacitoroptions.h \
 /work/wt-51u/src/designtime/project/cordovaoptions.h \
 /work/wt-51u/src/designtime/project/filestamps.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QByteArray \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qbytearray.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QHash \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qhash.h \
 /work/wt-51u/src/designtime/project/projectfolder.h \
 /work/wt-51u/src/designtime/project/unitreferences.h \
 /work/wt-51u/src/shared/compilernames.h \
 /work/wt-51u/src/designtime/project/viewdocument.h \
 /work/wt-51u/src/designtime/controls/viewcontrols.h \
 /work/wt-51u/src/designtime/controls/controlbase.h \
 /work/wt-51u/src/designtime/controls/controllook.h \
 /work/wt-51u/src/shared/graphicutils.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QColor \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qcolor.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QtGlobal \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qglobal.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QImage \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qimage.h \
 /work/wt-51u/src/designtime/project/applanguagedefinition.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QMap \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qmap.h \
 /work/wt-51u/src/designtime/project/xmlcomments.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QJsonArray \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qjsonarray.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QPair \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qpair.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QRect \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qrect.h \
 /work/wt-51u/src/designtime/project/webappoptions.h \
 /work/wt-51u/src/shared/appplugins.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QDateTime \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qdatetime.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QObject \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qobject.h \
 /work/wt-51u/src/designtime/shell/compilecommands.h \
 /work/wt-51u/src/designtime/shell/previewserver.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QFile \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qfile.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QPointer \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qpointer.h \
 /usr/include/c++/12/atomic \
 /work/wt-51u/src/designtime/widgets/progresswindow.h \
 /work/wt-51u/src/designtime/project/appprompts.h \
 /work/wt-51u/src/shared/i18nmodule.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QFlags \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qflags.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qglobal.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qcompare_impl.h \
 /usr/include/c++/12/cstdio \
 /usr/include/x86_64-linux-gnu/c++/12/bits/c++config.h \
 /usr/include/stdio.h /work/wt-51u/src/designtime/widgets/formutils.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QDialog \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qdialog.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qtwidgetsglobal.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qwidget.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QEvent \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qcoreevent.h \
 /work/wt-51u/tests/environment/mainwindowtesting.h \
 /work/wt-51u/src/designtime/shell/appsmodule.h \
 /work/wt-51u/src/designtime/panels/appdockhost.h \
 /work/wt-51u/src/designtime/designer/appdesignerhost.h \
 /work/wt-51u/src/designtime/designer/controlsutils.h \
 /work/wt-51u/src/designtime/project/designobject.h \
 /work/wt-51u/src/designtime/project/helprouting.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QUrl \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qurl.h \
 /usr/include/c++/12/cstddef \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QMainWindow \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qmainwindow.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qtabwidget.h \
 /work/wt-51u/src/designtime/project/openapps.h \
 /work/wt-51u/src/designtime/widgets/dockutils.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QDockWidget \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qdockwidget.h \
 /work/wt-51u/src/designtime/project/appsavedialog.h \
 /work/wt-51u/src/designtime/shell/mainwindow.h \
 /work/wt-51u/src/designtime/widgets/programcommands.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QPointF \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qpoint.h \
 /work/wt-51u/tests/environment/environmenttesting.h \
 /work/wt-51u/src/designtime/widgets/messagespanel.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QWidget \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qwidget.h \
 /usr/include/c++/12/initializer_list \
 /work/wt-51u/src/designtime/shell/updatecheck.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QDate \
 /work/wt-51u/src/shared/programconfig.h /usr/include/c++/12/variant \
 /work/wt-51u/src/shared/programpaths.h \
 /work/wt-51u/src/shared/sysutils.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QProcessEnvironment \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qprocess.h \
 /usr/include/c++/12/optional /work/wt-51u/tests/support/programfolder.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QTemporaryDir \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qtemporarydir.h \
 /work/wt-51u/tests/support/temphome.h \
 /work/wt-51u/tests/support/testfiles.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QDir \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qdir.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QFileInfo \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qfileinfo.h \
 /usr/include/gtest/gtest.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QApplication \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qapplication.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QElapsedTimer \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qelapsedtimer.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QEventLoop \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qeventloop.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QFileDialog \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qfiledialog.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qdir.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qurl.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qdialog.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QLineEdit \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qlineedit.h \
 /usr/include/x86_64-linux-gnu/qt6/QtNetwork/QTcpServer \
 /usr/include/x86_64-linux-gnu/qt6/QtNetwork/qtcpserver.h \
 /usr/include/x86_64-linux-gnu/qt6/QtNetwork/qtnetworkglobal.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qobject.h \
 /usr/include/x86_64-linux-gnu/qt6/QtNetwork/qabstractsocket.h \
 /usr/include/x86_64-linux-gnu/qt6/QtNetwork/qhostaddress.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QTimer \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qtimer.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QTreeWidget \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qtreewidget.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QAction \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qaction.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QCoreApplication \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qcoreapplication.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QMenu \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qmenu.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QMenuBar \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qmenubar.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qmenu.h \
 /usr/include/x86_64-linux-gnu/qt6/QtTest/QTest \
 /usr/include/x86_64-linux-gnu/qt6/QtTest/qtest.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QPushButton \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qpushbutton.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QThread \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qthread.h \
 /usr/include/c++/12/csignal /usr/include/signal.h \
 /work/wt-51u/tests/environment/captions_test.cpp \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QAccessible \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qaccessible.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qtguiglobal.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qcoreapplication.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qdebug.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qrect.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qset.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qvariant.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qcolor.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qevent.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qaccessible_base.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qobjectdefs.h \
 /usr/include/c++/12/cstring /usr/include/string.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QTabBar \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qtabbar.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QWindow \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qwindow.h \
 /work/wt-51u/tests/environment/changedondisk_test.cpp \
 /work/wt-51u/src/designtime/designer/designcontrolwidget.h \
 /work/wt-51u/src/designtime/designer/inspectorview.h \
 /work/wt-51u/src/designtime/designer/inspectormodel.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QAbstractItemModel \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qabstractitemmodel.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QStyledItemDelegate \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qstyleditemdelegate.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qabstractitemdelegate.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qpixmap.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QTreeView \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qtreeview.h \
 /work/wt-51u/src/designtime/panels/controlpropsdockform.h \
 /work/wt-51u/src/designtime/panels/inspectorpanel.h \
 /work/wt-51u/src/designtime/designer/inspectoritems.h \
 /work/wt-51u/src/designtime/panels/viewslistforms.h \
 /work/wt-51u/tests/environment/designertesting.h \
 /work/wt-51u/src/designtime/designer/designresizer.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QPoint \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QRegion \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qregion.h \
 /work/wt-51u/src/designtime/designer/viewdesignerform.h \
 /work/wt-51u/src/designtime/controls/controlnames.h \
 /work/wt-51u/src/designtime/controls/controlselection.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QSize \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qsize.h \
 /work/wt-51u/src/designtime/panels/toolsform.h \
 /work/wt-51u/tests/environment/messageboxclicks.h \
 /work/wt-51u/src/designtime/widgets/messagedialog.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QAbstractButton \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qabstractbutton.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QMessageBox \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qmessagebox.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QComboBox \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qcombobox.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QDirIterator \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qdiriterator.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QListWidget \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qlistwidget.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QProcess \
 /usr/include/c++/12/chrono /usr/include/c++/12/thread \
 /usr/include/c++/12/compare /usr/include/c++/12/stop_token \
 /usr/include/c++/12/bits/std_thread.h \
 /usr/include/c++/12/bits/this_thread_sleep.h /usr/include/fcntl.h \
 /usr/include/features.h /usr/include/x86_64-linux-gnu/bits/types.h \
 /usr/include/x86_64-linux-gnu/bits/fcntl.h \
 /usr/include/x86_64-linux-gnu/bits/fcntl-linux.h \
 /usr/include/x86_64-linux-gnu/bits/types/struct_iovec.h \
 /usr/include/linux/falloc.h \
 /usr/include/x86_64-linux-gnu/bits/types/struct_timespec.h \
 /usr/include/x86_64-linux-gnu/bits/stat.h \
 /usr/include/x86_64-linux-gnu/sys/stat.h /usr/include/unistd.h \
 /work/wt-51u/tests/environment/chatpanel_test.cpp \
 /work/wt-51u/src/designtime/ai/chatpanel.h \
 /work/wt-51u/src/designtime/ai/aitaskpanel.h \
 /work/wt-51u/src/designtime/ai/aiclientholders.h \
 /work/wt-51u/src/designtime/ai/openaiclient.h \
 /work/wt-51u/src/shared/exceptions.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QJsonObject \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qjsonobject.h \
 /work/wt-51u/src/ollama/chathistory.h \
 /work/wt-51u/src/ollama/chattypes.h /work/wt-51u/src/ollama/chattools.h \
 /work/wt-51u/src/ollama/chatrequest.h \
 /work/wt-51u/src/ollama/ollamarequest.h \
 /work/wt-51u/src/ollama/responsetypes.h /usr/include/c++/12/array \
 /work/wt-51u/tests/environment/aitoolstesting.h \
 /work/wt-51u/tests/environment/fakeaiserver.h /usr/include/httplib.h \
 /usr/include/arpa/inet.h /usr/include/netinet/in.h \
 /usr/include/x86_64-linux-gnu/bits/stdint-uintn.h \
 /usr/include/x86_64-linux-gnu/sys/socket.h \
 /usr/include/x86_64-linux-gnu/bits/socket.h \
 /usr/include/x86_64-linux-gnu/sys/types.h \
 /usr/include/x86_64-linux-gnu/bits/socket_type.h \
 /usr/include/x86_64-linux-gnu/bits/sockaddr.h \
 /usr/include/x86_64-linux-gnu/bits/types/time_t.h \
 /usr/include/x86_64-linux-gnu/asm/socket.h \
 /usr/include/asm-generic/socket.h /usr/include/linux/posix_types.h \
 /usr/include/x86_64-linux-gnu/asm/sockios.h \
 /usr/include/asm-generic/sockios.h \
 /usr/include/x86_64-linux-gnu/bits/types/struct_osockaddr.h \
 /usr/include/x86_64-linux-gnu/bits/in.h /usr/include/endian.h \
 /usr/include/x86_64-linux-gnu/bits/byteswap.h \
 /usr/include/x86_64-linux-gnu/bits/uintn-identity.h \
 /usr/include/ifaddrs.h /usr/include/net/if.h /usr/include/netdb.h \
 /usr/include/rpc/netdb.h \
 /usr/include/x86_64-linux-gnu/bits/types/sigevent_t.h \
 /usr/include/x86_64-linux-gnu/bits/netdb.h /usr/include/resolv.h \
 /usr/include/x86_64-linux-gnu/sys/cdefs.h \
 /usr/include/x86_64-linux-gnu/sys/param.h \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/limits.h \
 /usr/include/x86_64-linux-gnu/bits/param.h /usr/include/linux/limits.h \
 /usr/include/linux/param.h /usr/include/x86_64-linux-gnu/asm/param.h \
 /usr/include/asm-generic/param.h /usr/include/arpa/nameser.h \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/stdint.h \
 /usr/include/arpa/nameser_compat.h \
 /usr/include/x86_64-linux-gnu/bits/types/res_state.h \
 /usr/include/netinet/tcp.h /usr/include/pthread.h \
 /usr/include/x86_64-linux-gnu/sys/select.h \
 /usr/include/x86_64-linux-gnu/sys/un.h /usr/include/c++/12/algorithm \
 /usr/include/c++/12/cassert /usr/include/assert.h \
 /usr/include/c++/12/cctype /usr/include/ctype.h \
 /usr/include/c++/12/climits /usr/include/c++/12/condition_variable \
 /usr/include/errno.h /usr/include/c++/12/fstream \
 /usr/include/c++/12/istream /usr/include/c++/12/ostream \
 /usr/include/c++/12/bits/codecvt.h \
 /usr/include/x86_64-linux-gnu/c++/12/bits/basic_file.h \
 /usr/include/x86_64-linux-gnu/c++/12/bits/c++io.h \
 /usr/include/x86_64-linux-gnu/c++/12/bits/gthr.h \
 /usr/include/c++/12/bits/move.h /usr/include/c++/12/ios \
 /usr/include/c++/12/bits/fstream.tcc \
 /usr/include/c++/12/bits/cxxabi_forced.h /usr/include/c++/12/cerrno \
 /usr/include/c++/12/iomanip /usr/include/c++/12/iostream \
 /usr/include/c++/12/list /usr/include/c++/12/map \
 /usr/include/c++/12/mutex /usr/include/c++/12/random \
 /usr/include/c++/12/cmath /usr/include/c++/12/bits/cpp_type_traits.h \
 /usr/include/c++/12/ext/type_traits.h /usr/include/math.h \
 /usr/include/c++/12/bits/std_abs.h /usr/include/c++/12/cstdlib \
 /usr/include/c++/12/limits /usr/include/c++/12/debug/debug.h \
 /usr/include/c++/12/type_traits /usr/include/c++/12/cstdint \
 /usr/include/c++/12/bits/random.h \
 /usr/include/c++/12/bits/uniform_int_dist.h \
 /usr/include/x86_64-linux-gnu/c++/12/bits/opt_random.h \
 /usr/include/c++/12/bits/random.tcc /usr/include/c++/12/numeric \
 /usr/include/c++/12/regex /usr/include/c++/12/bitset \
 /usr/include/c++/12/bits/functexcept.h \
 /usr/include/c++/12/bits/functional_hash.h /usr/include/c++/12/locale \
 /usr/include/c++/12/sstream /usr/include/c++/12/stack \
 /usr/include/c++/12/deque /usr/include/c++/12/bits/stl_algobase.h \
 /usr/include/c++/12/bits/allocator.h \
 /usr/include/c++/12/bits/stl_construct.h \
 /usr/include/c++/12/bits/stl_uninitialized.h \
 /usr/include/c++/12/bits/stl_deque.h \
 /usr/include/c++/12/bits/concept_check.h \
 /usr/include/c++/12/bits/stl_iterator_base_types.h \
 /usr/include/c++/12/bits/stl_iterator_base_funcs.h \
 /usr/include/c++/12/debug/assertions.h \
 /usr/include/c++/12/bits/refwrap.h \
 /usr/include/c++/12/bits/range_access.h \
 /usr/include/c++/12/bits/deque.tcc /usr/include/c++/12/bits/stl_stack.h \
 /usr/include/c++/12/bits/uses_allocator.h /usr/include/c++/12/stdexcept \
 /usr/include/c++/12/ext/aligned_buffer.h \
 /usr/include/c++/12/ext/numeric_traits.h \
 /usr/include/c++/12/bits/shared_ptr.h \
 /usr/include/c++/12/bits/std_function.h \
 /usr/include/c++/12/bits/stl_algo.h /usr/include/c++/12/bits/stl_pair.h \
 /usr/include/c++/12/bits/stl_tree.h /usr/include/c++/12/bits/stl_map.h \
 /usr/include/c++/12/bits/stl_vector.h \
 /usr/include/c++/12/bits/stl_bvector.h \
 /usr/include/c++/12/bits/vector.tcc \
 /usr/include/c++/12/bits/regex_constants.h \
 /usr/include/c++/12/bits/regex_error.h \
 /usr/include/c++/12/bits/regex_automaton.h \
 /usr/include/c++/12/bits/regex_automaton.tcc \
 /usr/include/c++/12/bits/regex_scanner.h \
 /usr/include/c++/12/bits/regex_scanner.tcc \
 /usr/include/c++/12/bits/regex_compiler.h \
 /usr/include/c++/12/bits/regex_compiler.tcc \
 /usr/include/c++/12/bits/regex.h /usr/include/c++/12/bits/regex.tcc \
 /usr/include/c++/12/bits/regex_executor.h \
 /usr/include/c++/12/bits/regex_executor.tcc /usr/include/c++/12/set \
 /usr/include/openssl/err.h /usr/include/openssl/macros.h \
 /usr/include/x86_64-linux-gnu/openssl/opensslconf.h \
 /usr/include/x86_64-linux-gnu/openssl/configuration.h \
 /usr/include/openssl/opensslv.h /usr/include/openssl/e_os2.h \
 /usr/include/c++/12/stdlib.h /usr/include/openssl/types.h \
 /usr/include/openssl/safestack.h /usr/include/openssl/stack.h \
 /usr/include/openssl/bio.h \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/stdarg.h \
 /usr/include/openssl/crypto.h /usr/include/time.h \
 /usr/include/openssl/cryptoerr.h /usr/include/openssl/symhacks.h \
 /usr/include/openssl/cryptoerr_legacy.h /usr/include/openssl/core.h \
 /usr/include/openssl/bioerr.h /usr/include/openssl/lhash.h \
 /usr/include/openssl/evp.h /usr/include/openssl/core_dispatch.h \
 /usr/include/openssl/evperr.h /usr/include/openssl/params.h \
 /usr/include/openssl/bn.h /usr/include/openssl/bnerr.h \
 /usr/include/openssl/objects.h /usr/include/openssl/obj_mac.h \
 /usr/include/openssl/asn1.h /usr/include/openssl/asn1err.h \
 /usr/include/openssl/objectserr.h /usr/include/openssl/ssl.h \
 /usr/include/openssl/comp.h /usr/include/openssl/comperr.h \
 /usr/include/openssl/x509.h /usr/include/openssl/buffer.h \
 /usr/include/openssl/buffererr.h /usr/include/openssl/ec.h \
 /usr/include/openssl/ecerr.h /usr/include/openssl/rsa.h \
 /usr/include/openssl/rsaerr.h /usr/include/openssl/dsa.h \
 /usr/include/openssl/dh.h /usr/include/openssl/dherr.h \
 /usr/include/openssl/dsaerr.h /usr/include/openssl/sha.h \
 /usr/include/openssl/x509err.h /usr/include/openssl/x509_vfy.h \
 /usr/include/openssl/pkcs7.h /usr/include/openssl/pkcs7err.h \
 /usr/include/openssl/http.h /usr/include/openssl/conf.h \
 /usr/include/openssl/conferr.h /usr/include/openssl/conftypes.h \
 /usr/include/openssl/pem.h /usr/include/openssl/pemerr.h \
 /usr/include/openssl/hmac.h /usr/include/openssl/async.h \
 /usr/include/openssl/asyncerr.h /usr/include/openssl/ct.h \
 /usr/include/openssl/cterr.h /usr/include/openssl/sslerr.h \
 /usr/include/openssl/sslerr_legacy.h /usr/include/openssl/prov_ssl.h \
 /usr/include/openssl/ssl2.h /usr/include/openssl/ssl3.h \
 /usr/include/openssl/tls1.h /usr/include/openssl/dtls1.h \
 /usr/include/openssl/srtp.h /usr/include/openssl/x509v3.h \
 /usr/include/openssl/x509v3err.h /usr/include/zlib.h \
 /usr/include/zconf.h /usr/include/brotli/decode.h \
 /usr/include/brotli/port.h /usr/include/brotli/types.h \
 /usr/include/brotli/encode.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QJsonDocument \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qjsondocument.h \
 /work/wt-51u/tests/environment/pagetesting.h \
 /work/wt-51u/src/designtime/widgets/pagehost.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QJsonValue \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qjsonvalue.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineWidgets/QWebEngineView \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineWidgets/qwebengineview.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QPageLayout \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qpagelayout.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qsharedpointer.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qmargins.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qpagesize.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qpageranges.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qshareddata.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qmetatype.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineWidgets/qtwebenginewidgetsglobal.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineCore/qwebenginepage.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineCore/qtwebenginecoreglobal.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineCore/qtwebenginecore-config.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineCore/qwebengineclientcertificateselection.h \
 /usr/include/x86_64-linux-gnu/qt6/QtNetwork/qtnetwork-config.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qscopedpointer.h \
 /usr/include/x86_64-linux-gnu/qt6/QtNetwork/qsslcertificate.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineCore/qwebenginedownloadrequest.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qpagelayout.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qtgui-config.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineCore/QWebEnginePage \
 /usr/include/x86_64-linux-gnu/qt6/QtWebEngineCore/qwebenginepage.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QPlainTextEdit \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qplaintextedit.h \
 /work/wt-51u/tests/environment/closingruns_test.cpp \
 /work/wt-51u/src/designtime/panels/applanguagespanel.h \
 /work/wt-51u/src/designtime/panels/appsearchpanel.h \
 /work/wt-51u/src/designtime/panels/appsearch.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QRegularExpression \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qregularexpression.h \
 /work/wt-51u/src/designtime/widgets/busyoperations.h \
 /work/wt-51u/tests/environment/codeeditor_test.cpp \
 /work/wt-51u/src/designtime/project/appeditormetadata.h \
 /work/wt-51u/src/editor/highlightersmodule.h \
 /work/wt-51u/src/editor/synhighlighters.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QTextCharFormat \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qtextformat.h \
 /work/wt-51u/src/editor/monacobrowserform.h \
 /work/wt-51u/src/editor/monacoeditor.h \
 /work/wt-51u/src/editor/monacoeditoroptions.h \
 /work/wt-51u/src/editor/monacoeditorform.h \
 /work/wt-51u/src/editor/monacoeditorpool.h \
 /work/wt-51u/src/editor/monacoeditorshortcutsbridge.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/QStringEncoder \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qstringconverter.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qstringconverter_base.h \
 /usr/include/x86_64-linux-gnu/qt6/QtCore/qstringbuilder.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QSyntaxHighlighter \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qsyntaxhighlighter.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qtextobject.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qtextformat.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qtextlayout.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qglyphrun.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/QTextDocument \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qtextdocument.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QToolBar \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qtoolbar.h \
 /usr/include/x86_64-linux-gnu/qt6/QtGui/qaction.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QVBoxLayout \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qboxlayout.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qlayout.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qlayoutitem.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qsizepolicy.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qboxlayout.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qgridlayout.h \
 /work/wt-51u/tests/environment/codegenpanel_test.cpp \
 /work/wt-51u/src/designtime/ai/codegenpanel.h \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QLabel \
 /usr/include/x86_64-linux-gnu/qt6/QtWidgets/qlabel.h \
 /work/wt-51u/tests/environment/codeminimizerform_test.cpp \
 /work/wt-51u/src/designtime/shell/codeminimizerform.h
