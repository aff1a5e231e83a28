declare namespace Acme {}
