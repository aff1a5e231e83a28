/*
 * The app's texts per language, filled in by the compiler: it appends the
 * declaration of `appLangs` and one entry per language after this comment.
 * The run-time reads them through `app.resource(name)` and when `app.language`
 * changes.
 */
