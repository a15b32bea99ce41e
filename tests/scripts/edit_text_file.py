"""Changes one language file of a copied text folder, for embed_texts.sh.

Usage: edit_text_file.py FILE drop KEY | edit_text_file.py FILE add KEY TEXT
"""
import json
import sys

path, action, key = sys.argv[1:4]
with open(path, encoding="utf-8") as f:
    texts = json.load(f)
if action == "drop":
    del texts[key]
elif action == "add":
    texts[key] = sys.argv[4]
else:
    sys.exit(f"edit_text_file.py: unknown action {action}")
with open(path, "w", encoding="utf-8") as f:
    json.dump(texts, f, ensure_ascii=False)
