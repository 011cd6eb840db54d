#!/usr/bin/env python3
"""Makes the one self-contained page: the template with its style, its script and the module
(in base64) inlined, and a Content-Security-Policy that lets only that script and that style
run and allows no connection at all. The output depends on the inputs alone.

make-page.py OUT TEMPLATE STYLE SCRIPT MODULE VERSION
"""
import base64
import hashlib
import sys


def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def main(out, template, style, script, module, version):
    with open(template, encoding="utf-8") as f:
        page = f.read()
    with open(style, encoding="utf-8") as f:
        style_text = f.read()
    with open(module, "rb") as f:
        module_text = base64.b64encode(f.read()).decode()
    with open(script, encoding="utf-8") as f:
        script_text = f'const TIERSYNC_MODULE = "{module_text}";\n' + f.read()
    csp = "; ".join([
        "default-src 'none'",
        f"script-src {source_hash(script_text)} 'wasm-unsafe-eval'",
        f"style-src {source_hash(style_text)}",
        "connect-src 'none'",
        "img-src 'none'",
        "form-action 'none'",
        "base-uri 'none'",
    ])
    for key, value in (("@CSP@", csp), ("@VERSION@", version), ("@STYLE@", style_text),
                       ("@SCRIPT@", script_text)):
        if key not in page:
            sys.exit(f"make-page.py: {template} lacks {key}")
        page = page.replace(key, value)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
